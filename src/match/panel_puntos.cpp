#include "match/panel_puntos.hpp"

#include "core/board_kind.hpp"
#include "core/contador_seleccion.hpp"
#include "core/match_state.hpp"
#include "core/present/language_rule.hpp"
#include "core/present/text.hpp"
#include "match/boosters.hpp"
#include "match/end_screens.hpp"
#include "match/hud.hpp"
#include "platform/canvas.hpp"
#include "platform/runtime.hpp"
#include "tools/scimitar.hpp"

namespace vorlen::match {

// Runs as the board is built, after the settings applier: the score starts here.
void QpanelPuntos::onCreate() {
    core::matchState(rt()).reset<core::ScoreGroup>();
    setSprite("Qspr_panelPuntos");
    core::gestionarImagenIdioma(*this);
    // The three objects that live at the panel's place, in this order. The booster menu
    // pauses the board.
    rt().create<QBoosters>(x, y);
    rt().create<core::QcontadorSeleccion>(x, y);
    rt().create<tools::QScimitar>(x, y);
}

void QpanelPuntos::onDrawScreen(platform::Canvas& canvas) {
    drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, x + 100, y + 62, 1, core::matchState(rt()).puntos, core::kYellow,
                     platform::kBlack, 1);
    canvas.setHAlign(platform::HAlign::Left);
}

void QpanelPuntos::onDrawOverlay(platform::Canvas& canvas) { climax_.draw(rt(), canvas); }

// The back key leaves the board the way its kind does; while the booster menu is open it
// does nothing.
void QpanelPuntos::onKey(platform::Key key) {
    if (key != platform::Key::Back || boosterMenuExists(rt())) return;
    if (core::isCompetition(rt()))
        rt().gotoScene("RoomCompeticion");
    else if (core::isChallenge(rt()))
        // A challenge is never left without its end screen: it keeps the record.
        requestEndScreen(rt(), core::EndScreenKind::Challenge);
    else
        rt().gotoScene("mapaMundi1");
}

}  // namespace vorlen::match
