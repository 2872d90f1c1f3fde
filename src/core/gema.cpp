#include "core/gema.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/cell_index.hpp"
#include "core/contador_seleccion.hpp"
#include "core/match_state.hpp"
#include "core/points_log.hpp"
#include "core/ports.hpp"
#include "core/present/gem_pictures.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "core/removal.hpp"
#include "platform/canvas.hpp"
#include "platform/exact_math.hpp"
#include "platform/numbers.hpp"
#include "platform/random.hpp"
#include "platform/sprites.hpp"

namespace vorlen::core {

using platform::approxEqual;

// A removed piece stays in the index until this point, and lookups skip it through `alive()`. The
// index is reached through the runtime, so a piece that has none has nothing to leave.
Qgema::~Qgema() {
    if (hasRuntime()) forgetPiece(*this);
}

namespace {

// Whether every piece of the scene so far stands on a whole cell of the index's lattice (x and
// y whole multiples of 64 px, near enough to the origin that a step of a cell is exact) with
// its box its own cell, as every piece of the game does. While that holds, a box overlaps the
// new piece's shrunk cell exactly when a live piece stands on that very cell, and the push asks
// the cell index one cell at a time. A piece placed between cells, or with a picture of another
// size, turns that off for the rest of the scene: the push then compares the boxes of the
// pieces across the column, as the rule is written.
struct PushLattice {
    bool broken = false;
};

// 2^40 px: whole cells are exact reals far beyond this, and no board comes near it.
constexpr double kLatticeReachPx = 1099511627776.0;

bool standsOnItsCell(const Qgema& p) {
    platform::Box b;
    if (!p.box(b)) return false;
    const auto whole = [](double v) {
        return std::abs(v) <= kLatticeReachPx && std::floor(v / 64) == v / 64;
    };
    return whole(p.x) && whole(p.y) && b.left == p.x && b.top == p.y && b.right == p.x + 64 &&
           b.bottom == p.y + 64;
}

// Every piece enters the index through this, whether it was pushed or not.
void registerOnLattice(Qgema& p) {
    if (!standsOnItsCell(p)) p.rt().sceneData<PushLattice>().broken = true;
    registerPiece(p);
}

}  // namespace

void Qgema::pushUp() {
    if (!rt().sceneData<PushLattice>().broken && standsOnItsCell(*this)) {
        // Each step costs one look at the index, so a board of n pieces builds in time
        // proportional to n.
        while (piezaEnCelda(rt(), x, y) != nullptr) y -= 64;
        registerOnLattice(*this);
        return;
    }
    // The new piece's cell shrunk by 2 pixels on every side. Only the pieces across its column
    // can stop it, and none of them moves meanwhile: their boxes are taken once.
    std::vector<platform::Box> column;
    for (const Qgema* other : indexedPieces(rt())) {
        platform::Box b;
        if (other != this && other->alive() && other->box(b) && b.left < x + 62 && b.right > x + 2)
            column.push_back(b);
    }
    auto taken = [&] {
        return std::any_of(column.begin(), column.end(), [&](const platform::Box& b) {
            return b.top < y + 62 && b.bottom > y + 2;
        });
    };
    while (taken()) y -= 64;
    registerOnLattice(*this);
}

void Qgema::onCreate() {
    setSprite("Qspr_gema");
    pushUp();
    recompensa = true;
    opacity = kIdleOpacity;
    // A uniform draw rounded to the nearest colour: the two end colours come half as often.
    color = platform::nearestInt(rt().devices().random.uniform(0, matchState(rt()).maxColores));
    // The board's look picks the picture; the rules go by `color` alone.
    showFrame(gemPicture(rt(), color));
    seleccionada = false;
    fase = Phase::Idle;
    caer = false;
    tipo = PieceKind::Piece;
}

void Qsuelo::onCreate() {
    setSprite("Qspr_suelo");
    frameSpeed = 0;
    registerOnLattice(*this);
    opacity = 0.5;
    color = kFloorColour;
    tint = QdevolverBlend(color);
    seleccionada = false;
    fase = Phase::Idle;
    caer = false;
    tipo = PieceKind::Floor;
    recompensa = false;
}

// Passes its own `tipo`, so a floor cell gets false without looking at its neighbours.
bool Qgema::QexisteGemaCerca(double px, double py) const {
    return QexisteGemaCercaColorTipo(rt(), px, py, color, tipo);
}

// Landing is noticed one update after the last step down. With the floor at y = 192, a piece at 0
// moves to 64, then to 128, and in the third update finds its way blocked with `caer` still set,
// so it lands.
bool Qgema::fallOrLand() {
    if (piezaEnCelda(rt(), x, y + 64) == nullptr) {
        // The falling rule: hang while any piece waits to be removed.
        if (!QexisteGemaDestruyendo(rt())) {
            movePiece(*this, x, y + 64);
            caer = true;
        }
        // True even when the fall was held back: a piece over an empty cell neither drops nor
        // picks up light while it hangs.
        return true;
    }
    if (caer) {
        land();
        return true;
    }
    return false;
}

void Qgema::land() {
    sonido(rt(), kCueLanding);
    caer = false;
}

// Leaves `fase` at Idle on purpose of the step that follows: `actOnSelection`, later in the same
// update, sees a selected idle gem, lights it and counts it.
void Qgema::pickUpLight() {
    Qgema* vecinas[4];
    piezasVecinas(rt(), x, y, kPickUpNeighbours, vecinas);
    for (Qgema* p : vecinas) {
        if (p != nullptr && p->color == color && p->fase == Phase::Lit) {
            seleccionada = true;
            opacity = 1;
            return;
        }
    }
}

// One step at most for each call, so a gem that turns to ToRemove here is removed in its next
// update. A lit gem has no step of its own and waits for the second tap.
void Qgema::actOnSelection() {
    if (!seleccionada) return;
    if (fase == Phase::Idle)
        QseleccionFase0();
    else if (fase == Phase::Detonating)
        QdestruccionFase2();
    else if (fase == Phase::ToRemove)
        remove();
}

void Qgema::onUpdate() {
    if (!fallOrLand()) {
        if (fase == Phase::Lit) {
            if (!QexisteGemaCerca(x, y)) {
                seleccionada = false;
                fase = Phase::Idle;
                opacity = kIdleOpacity;
            }
        } else if (fase == Phase::Idle) {
            pickUpLight();
        }
    }
    // Runs for falling pieces too, so a detonation already under way is not stopped by a fall.
    actOnSelection();
}

// The first tap selects and the second detonates. The first needs a settled board and a neighbour
// of the same colour; the gem then lights in its next update.
void Qgema::onTap() {
    MatchState& s = matchState(rt());
    if (s.pausa) return;
    if (!seleccionada) {
        if (QexisteGemaCayendo(rt()) || !QexisteGemaCerca(x, y)) return;
        // Must come before this gem is marked, since it clears every piece at full opacity and
        // would undo the new selection.
        QquitarSeleccion(rt());
        seleccionada = true;
        opacity = 1;
        sonido(rt(), kCueStart);
        if (auto* counter = rt().first<QcontadorSeleccion>()) {
            // Back to zero because `QseleccionFase0` adds one for each gem that lights, the tapped
            // one included.
            s.seleccionadas = 0;
            counter->x = x;
            counter->y = y;
        }
    } else if (fase == Phase::Lit) {
        // The second tap: neither falling pieces nor the moves left stop it.
        s.explosiones -= 1;
        fase = Phase::Detonating;
    }
}

// Leaving Idle ensures that a gem is counted once per selection, even when several neighbours
// select it. Neighbours are only marked here; they light and pass the selection on themselves.
void Qgema::QseleccionFase0() {
    matchState(rt()).seleccionadas += 1;
    fase = Phase::Lit;
    opacity = 1;
    for (const Neighbour& v : kNeighbours) {
        Qgema* p = piezaEnCelda(rt(), x + v.dx, y + v.dy);
        if (p != nullptr && p->color == color) p->seleccionada = true;
    }
}

// While a live piece stands at ToRemove, `fallOrLand` moves nothing, which keeps neighbours in
// place as the detonation passes. Only lit neighbours are taken, so it cannot run back to gems
// already detonating.
void Qgema::QdestruccionFase2() {
    fase = Phase::ToRemove;
    for (const Neighbour& v : kNeighbours) {
        Qgema* p = piezaEnCelda(rt(), x + v.dx, y + v.dy);
        if (p != nullptr && p->color == color && p->fase == Phase::Lit) p->fase = Phase::Detonating;
    }
    piecePort(rt()).setOffNearestGrenade(rt(), x, y);
}

void Qgema::onDraw(platform::Canvas& canvas) {
    // Light tones of the six gem colours, for the glow.
    static constexpr platform::Colour kGlow[6] = {{140, 255, 150}, {130, 250, 255},
                                                  {255, 236, 110}, {255, 130, 120},
                                                  {255, 140, 255}, {255, 255, 255}};
    // The colour range guards the index into `kGlow`, as special pieces use 100 and the floor -1.
    // The pulse below runs between 0.6 and 1, about 18 frames a cycle.
    if (fase == Phase::Lit && seleccionada && color >= 0 && color < 6) {
        platform::SpriteDraw glow;
        glow.sprite = rt().devices().sprites.find("Qspr_brilloGema");
        glow.x = x;
        glow.y = y;
        glow.tint = kGlow[color];
        // A slow pulse, so that the lit group stands out from the resting board.
        glow.opacity =
            0.8 + 0.2 * platform::exactSin(static_cast<double>(rt().frameNumber()) * 0.35);
        if (glow.sprite >= 0) canvas.drawSprite(glow);
    }
    drawSelf(canvas);
}

// Scores the gem by its place in the current move, then asks for the refill. Without `recompensa`
// there are no points and no mission progress, and the place count stays as it was.
void Qgema::onRemove() {
    MatchState& s = matchState(rt());
    if (rt().exists<QcontadorSeleccion>()) s.seleccionadas = 0;
    // The sparkle and the points text take the colour of the picture the gem showed.
    const int picture = gemPicture(rt(), color);
    matchPort(rt()).particle(rt(), x + 32, y + 32, picture);
    sonido(rt(), kCueGemRemoved);
    piecePort(rt()).starBlocksNear(rt(), x, y);
    if (recompensa) {
        // Raised before scoring, so the first gem of a move takes place 1, the same numbering
        // `movePoints` uses for its preview.
        s.numDestruidas += 1;
        // Every booster factor gives whole points (10 x 1.1 is 11); rounding drops what binary
        // arithmetic leaves over.
        const int points = platform::nearestInt(pointsForPlace(s.numDestruidas) * s.extraPoints);
        s.puntos += points;
        notePoints(rt(), PointsCause::Gem, points, s.numDestruidas);
        matchPort(rt()).targetBarRule(rt());
        matchPort(rt()).floatingText(rt(), x, y,
                                     std::string("+").append(platform::formatNumber(points)),
                                     QdevolverBlend(picture));
        // Equality rather than a minimum: the count grows by one, so a long move earns one
        // scimitar at its twentieth gem and none for those after.
        if (s.numDestruidas == 20) s.cantScimitar += 1;
        refillWithReward(rt(), x);
        matchPort(rt()).gemMission(rt(), color);
    } else {
        crearGemaChance(rt(), x);
    }
}

// Leaves `recompensa` as it stands, so a slashed gem normally scores. Any `hazDanyo` not close to
// 1 does nothing.
void Qgema::golpeFilo(double hazDanyo) {
    if (!approxEqual(hazDanyo, 1)) return;
    const platform::SpriteInfo* info = spriteInfo();
    if (info != nullptr && (info->name == "Qspr_suministro" || info->name == "Qspr_explotaContador"))
        return;
    rt().debugLine("HAZ DANYO: " + platform::formatNumber(hazDanyo));
    remove();
}

void Qgema::golpeRayo(double hazDanyo) {
    if (!approxEqual(hazDanyo, 1)) return;
    const platform::SpriteInfo* info = spriteInfo();
    if (info != nullptr && (info->name == "Qspr_suministro" || info->name == "Qspr_explotaContador"))
        return;
    rt().debugLine("HAZ DANYO: " + platform::formatNumber(hazDanyo));
    // Cleared before `remove()`, because `onRemove` reads it to choose between scoring and a plain
    // refill.
    recompensa = false;
    remove();
}

void Qgema::describePiece(platform::FieldSink& sink) const {
    sink.field("color", color);
    sink.field("tipo", tipo);
    sink.field("fase", fase);
    sink.field("seleccionada", seleccionada);
    sink.field("caer", caer);
    sink.field("recompensa", recompensa);
    sink.field("destruir", destruir);
}

void Qgema::describe(platform::FieldSink& sink) const { describePiece(sink); }

}  // namespace vorlen::core
