/*
 * Keeps three mission counts in the match state as doubles, which is why they are compared
 * approximately. A panel loads its mission's count and value from the save file when created, and
 * the event functions act only while the matching panel exists. Missions 1 and 2 pay when their
 * count runs down to 0; mission 3 pays at the campaign's end if some of its count is left.
 */
#include "match/misiones.hpp"

#include "core/match_state.hpp"
#include "core/present/text.hpp"
#include "match/hud.hpp"
#include "platform/canvas.hpp"
#include "platform/ini_file.hpp"
#include "platform/numbers.hpp"
#include "progress/save_file.hpp"

namespace vorlen::match {

using platform::approxEqual;
using platform::approxGreater;

namespace {

// Any number other than 1 or 2 selects mission 3. The result refers into the match state, so
// assigning to it changes the match.
double& valor(core::MatchState& s, int mision) {
    return mision == 1 ? s.mision1 : mision == 2 ? s.mision2 : s.mision3;
}
double& cantidad(core::MatchState& s, int mision) {
    return mision == 1 ? s.cantMision1 : mision == 2 ? s.cantMision2 : s.cantMision3;
}

// Pays a mission's bonus beside its panel: "+5" for collecting and restraint, "+5.000" for
// big moves.
void pagarMision(platform::Runtime& rt, const platform::Object& panel, int mision) {
    core::matchState(rt).puntos += kBonoMision;
    reglaBarraPuntos(rt);
    crearTextoFlotante(rt, panel.x + 150, panel.y, mision == 2 ? "+5.000" : "+5", kAmarillo);
}

// Takes one from a mission's count and pays its bonus when the count reaches 0.
void descontar(platform::Runtime& rt, const platform::Object& panel, int mision) {
    double& count = cantidad(core::matchState(rt), mision);
    // A count already at 0 stops here, so the bonus is paid once: with 1 left, one call reaches 0
    // and pays, and the next returns.
    if (!approxGreater(count, 0)) return;
    count -= 1;
    if (approxEqual(count, 0)) pagarMision(rt, panel, mision);
}

}  // namespace

void QmisionColor::onCreate() {
    setSprite(imagen());
    platform::IniStore& saves = rt().devices().saves;
    core::MatchState& s = core::matchState(rt());
    saves.open(progress::kSaveFile);
    cantidad(s, mision()) = saves.readReal(progress::Partida::kSection,
                                           progress::Partida::cantMision(mision()), 0);
    valor(s, mision()) =
        saves.readReal(progress::Partida::kSection, progress::Partida::mision(mision()), 0);
    saves.close();
    showFrame(static_cast<int>(valor(s, mision())));
}

void QmisionColor::onDraw(platform::Canvas& canvas) {
    drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x + 70, y + 60, 1, cantidad(core::matchState(rt()), mision()),
                     {255, 0, 0}, {0, 0, 0}, 2);
    canvas.setHAlign(platform::HAlign::Left);
}

// Reaching 0 here pays nothing; it forfeits the bonus that misionFinCampana would give.
void misionRestriccion(platform::Runtime& rt, double color) {
    core::MatchState& s = core::matchState(rt);
    if (rt.exists<QmisionColor3>() && approxEqual(color, s.mision3) &&
        approxGreater(s.cantMision3, 0))
        s.cantMision3 -= 1;
}

void misionRecoger(platform::Runtime& rt, double color) {
    core::MatchState& s = core::matchState(rt);
    // The other two panels share its code but not its type, so this finds mission 1 only.
    QmisionColor* panel = rt.first<QmisionColor>();
    if (panel != nullptr && approxEqual(color, s.mision1)) descontar(rt, *panel, 1);
}

// Stones take the colour path as value 10, so they count only when mission 1's value is 10.
void misionPiedra(platform::Runtime& rt) { misionRecoger(rt, 10); }

// Value 0 counts every reported move without checking n, so the minimum size is the caller's to
// keep; value 1 needs n of at least 10.
void misionJugadaGrande(platform::Runtime& rt, double n) {
    core::MatchState& s = core::matchState(rt);
    auto* panel = rt.first<QmisionColor2>();
    if (panel == nullptr) return;
    if (approxEqual(s.mision2, 0) || (approxEqual(s.mision2, 1) && platform::approxGreaterEq(n, 10)))
        descontar(rt, *panel, 2);
}

// Paying leaves the count as it is, so a second call would pay again.
void misionFinCampana(platform::Runtime& rt) {
    auto* panel = rt.first<QmisionColor3>();
    if (panel != nullptr && approxGreater(core::matchState(rt).cantMision3, 0))
        pagarMision(rt, *panel, 3);
}

}  // namespace vorlen::match
