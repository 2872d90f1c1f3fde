#include "pieces/granada.hpp"

#include "core/board_geometry.hpp"
#include "core/cell_index.hpp"
#include "core/contador_seleccion.hpp"
#include "core/match_state.hpp"
#include "core/parametros.hpp"
#include "core/points_log.hpp"
#include "core/ports.hpp"
#include "core/present/sound.hpp"
#include "core/removal.hpp"
#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"
#include "platform/sprites.hpp"
#include "progress/save_file.hpp"

namespace vorlen::pieces {

using platform::approxEqual;

namespace {

void mark(core::Qgema& p) {
    p.seleccionada = true;
    p.opacity = 1;
    p.fase = core::Phase::Marked;
}

}  // namespace

bool Qgranada::showsGrenade(const core::Qgema& pieza) {
    const platform::SpriteInfo* info = pieza.spriteInfo();
    return info != nullptr && info->name == "Qspr_granada";
}

void Qgranada::onCreate() { createSpecial("Qspr_granada", core::kIdleOpacity); }

void Qcoin::onCreate() {
    createSpecial("Qspr_coin", 1);
    frameSpeed = 0.35;
}

void Qgranada::onUpdate() {
    // The coin always shows in full; a clearing of the selection lowers it until now.
    const platform::SpriteInfo* info = spriteInfo();
    if (info != nullptr && info->name == "Qspr_coin" && opacity < 1) opacity = 1;
    if (!fallOrLand() && fase == core::Phase::Idle) pickUpLightSpecial();
    // Going off, also in an update in which the grenade fell: the pieces either side move one
    // state on (idle lights, lit detonates, detonating goes), then the grenade goes.
    if (destruir) {
        fase = core::nextPhase(fase);
        for (double dx : {64.0, -64.0})
            if (core::Qgema* p = core::piezaEnCelda(rt(), x + dx, y))
                p->fase = core::nextPhase(p->fase);
        remove();
    }
}

void Qgranada::onTap() {
    if (core::matchState(rt()).pausa) return;
    if (!seleccionada)
        arm();
    else if (fase == core::Phase::Marked)
        fire();
}

void Qgranada::arm() {
    platform::Runtime& r = rt();
    core::QquitarSeleccion(r);
    seleccionada = true;
    opacity = 1;
    core::sonido(r, core::kCueStart);
    if (auto* counter = r.first<core::QcontadorSeleccion>()) counter->x = -100;
    // The grenade's row, and the column of every other grenade on it; a grenade found in one
    // of those columns off the row arms the whole board, and stops the walks where they are.
    bool selecTodo = false;
    const std::vector<core::Qgema*> familia = r.all<core::Qgema>();
    for (core::Qgema* p : familia) {
        if (!p->alive() || p->y != y) continue;
        mark(*p);
        if (showsGrenade(*p) && p != this) {
            for (core::Qgema* q : familia) {
                if (!q->alive() || q->fase == core::Phase::Marked || q->x != p->x) continue;
                mark(*q);
                if (showsGrenade(*q)) {
                    selecTodo = true;
                    break;
                }
            }
        }
        if (selecTodo) break;
    }
    if (selecTodo)
        for (core::Qgema* p : familia)
            if (p->alive() && (p->color != core::kSpecialColour || showsGrenade(*p))) mark(*p);
}

void Qgranada::fire() {
    platform::Runtime& r = rt();
    core::matchState(r).explosiones -= 1;
    fase = core::nextPhase(fase);
    r.forEach<core::Qgema>([](core::Qgema& p) {
        if (p.fase != core::Phase::Marked) return;
        if (showsGrenade(p))
            p.destruir = true;
        else
            p.fase = core::Phase::ToRemove;
    });
    remove();
    // A row with no gems removes nothing with reward, and the move it spent would never close.
    core::requestEndChecks(r);
}

void Qgranada::onRemove() {
    platform::Runtime& r = rt();
    core::MatchState& s = core::matchState(r);
    core::matchPort(r).particle(r, x + 32, y + 32, 0);
    if (!recompensa) {
        r.create<core::Qgema>(x, core::kEntryY);
        return;
    }
    if (showsGrenade(*this)) core::sonido(r, core::kCueGrenade);
    // The tiers of a gem's points by the move's count so far, without the booster factor.
    const int value = core::pointsForPlace(s.numDestruidas);
    s.puntos += value;
    core::notePoints(r, core::PointsCause::SpecialPiece, value, s.numDestruidas);
    core::matchPort(r).targetBarRule(r);
    core::matchPort(r).floatingText(r, x, y, std::string("+").append(platform::formatNumber(value)),
                                    core::kWhite);
    core::refillForSpecialPiece(r, x);
}

void Qcoin::onTap() {
    platform::IniStore& saves = rt().devices().saves;
    saves.open(progress::kSaveFile);
    const double coins = saves.readReal(progress::Coins::kSection, progress::Coins::kCantidad, 0);
    saves.writeReal(progress::Coins::kSection, progress::Coins::kCantidad, coins + 1);
    saves.close();
    core::sonido(rt(), core::kCueCoin);
    remove();
    // The last coin may have been the last thing left to play.
    core::requestEndChecks(rt());
}

}  // namespace vorlen::pieces
