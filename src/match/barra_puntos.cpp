#include "match/barra_puntos.hpp"

#include "core/match_state.hpp"
#include "core/present/text.hpp"
#include "match/hud.hpp"
#include "platform/canvas.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"

namespace vorlen::match {

// Empty until the first points of the match.
void QbarraPuntos::onCreate() {
    setSprite("Qspr_barraPuntos");
    fondo_ = rt().devices().sprites.find("Qspr_barraPuntosFondo");
    scaleX = 0;
}

void QbarraPuntos::onDrawScreen(platform::Canvas& canvas) {
    if (fondo_ >= 0) {
        platform::SpriteDraw track;
        track.sprite = fondo_;
        track.x = x;
        track.y = y;
        canvas.drawSprite(track);
    }
    // A score below zero (a lost supply) leaves the fill empty rather than mirrored.
    if (scaleX > 0) drawSelf(canvas);
    canvas.setHAlign(platform::HAlign::Left);
    core::textoColor(canvas, x + 110, y - 3, 1, core::matchState(rt()).objetivoPuntos, core::kWhite,
                     platform::kBlack, 2);
}

}  // namespace vorlen::match
