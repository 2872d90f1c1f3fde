/*
 * Draws the target bar in layers, back to front: track, fill, star markers, target number. The
 * fill is the object's own picture, stretched by a scaleX that code elsewhere raises from 0; score
 * and target are read from the match state at each draw.
 */
#include "match/barra_puntos.hpp"

#include "core/match_state.hpp"
#include "core/present/text.hpp"
#include "match/hud.hpp"
#include "match/rating.hpp"
#include "platform/canvas.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"

namespace vorlen::match {

// Empty until the first points of the match.
void QbarraPuntos::onCreate() {
    setSprite("Qspr_barraPuntos");
    fondo_ = rt().devices().sprites.find("Qspr_barraPuntosFondo");
    estrella_ = rt().devices().sprites.find("Qspr_barraPuntosEstrella");
    scaleX = 0;
}

bool QbarraPuntos::earned(const StarMarker& marker) const {
    const core::MatchState& m = core::matchState(rt());
    return scaleX > 0 && starsForScore(m.puntos, m.objetivoPuntos) >= marker.stars;
}

void QbarraPuntos::onDrawScreen(platform::Canvas& canvas) {
    // The track copies only the position, so the scaleX that shortens the fill leaves it at full
    // length.
    if (fondo_ >= 0) {
        platform::SpriteDraw track;
        track.sprite = fondo_;
        track.x = x;
        track.y = y;
        canvas.drawSprite(track);
    }
    // A score below zero (a lost supply) leaves the fill empty rather than mirrored.
    if (scaleX > 0) drawSelf(canvas);
    if (estrella_ >= 0) {
        for (const StarMarker& marker : kStarMarkers) {
            platform::SpriteDraw star;
            star.sprite = estrella_;
            // With one star earned, the marker at 270 shows frame 1 and the pair at 490 and 514,
            // which need two, stay on frame 0.
            star.frame = earned(marker) ? 1 : 0;
            star.x = x + marker.offsetX;
            star.y = y + kStarMarkerY;
            canvas.drawSprite(star);
        }
    }
    canvas.setHAlign(platform::HAlign::Left);
    core::textoColor(canvas, x + 110, y - 3, 1, core::matchState(rt()).objetivoPuntos, core::kWhite,
                     platform::kBlack, 2);
}

}  // namespace vorlen::match
