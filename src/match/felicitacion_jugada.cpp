/*
 * Runs the congratulation banner as a small state machine: creation picks the pictures at random,
 * then each update moves scaleY or the hold counter until a threshold passes to the next phase,
 * and the last phase removes the object.
 */
#include "match/felicitacion_jugada.hpp"

#include <cmath>

#include "core/present/language_rule.hpp"
#include "platform/canvas.hpp"
#include "platform/numbers.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"

namespace vorlen::match {

void QfelicitacionJugada::onCreate() {
    scaleY = 0.1;
    fase = 0;
    contador = 0;
    setSprite(core::isSpanish(rt()) ? "Qspr_felicitacion" : "Qspr_felicitacionEn");
    // Stops the animation, since the frames are alternative pictures and the one picked below must
    // stay.
    frameSpeed = 0;
    platform::Random& random = rt().devices().random;
    const platform::SpriteInfo* info = spriteInfo();
    // Missing sprite data or an empty sprite counts as one frame, which keeps the range valid and
    // picks frame 0.
    const int frames = info != nullptr && info->frames > 0 ? info->frames : 1;
    const int f = static_cast<int>(std::floor(random.uniform(0, frames)));
    // With 4 frames a draw of 3.7 gives 3; a draw of exactly 4 would be past the end and is pulled
    // back to 3.
    frame = f < frames ? f : frames - 1;
    indice = random.uniform(0, 1) < 0.5 ? 0 : 1;
    general_ = rt().devices().sprites.find("Qspr_general");
}

// Paused or not. The thresholds sit between steps so that the phases last 5, 9, 7 and 6
// updates: 2.1 after springing, 0.3 after sinking, 1 after settling.
void QfelicitacionJugada::onUpdate() {
    switch (static_cast<int>(fase)) {
        case 0:
            scaleY += 0.4;
            if (platform::approxGreater(scaleY, 1.75)) fase = 1;
            break;
        case 1:
            scaleY -= 0.2;
            // Nine steps down from 2.1 reach 0.3: the approximate test does not count 0.5 itself
            // as below the limit, even with rounding error.
            if (platform::approxLess(scaleY, 0.5)) fase = 2;
            break;
        case 2:
            scaleY += 0.1;
            if (platform::approxGreaterEq(scaleY, 1)) fase = 3;
            break;
        default:
            contador += 1;
            if (platform::approxGreater(contador, 5)) remove();
            break;
    }
}

// The side image unscaled, left of the banner, then the banner at its current height.
void QfelicitacionJugada::onDraw(platform::Canvas& canvas) {
    if (general_ >= 0) {
        platform::SpriteDraw side;
        side.sprite = general_;
        side.frame = static_cast<int>(indice);
        side.x = x - kSideImageOffset;
        side.y = y;
        canvas.drawSprite(side);
    }
    drawSelf(canvas);
}

void QfelicitacionJugada::describe(platform::FieldSink& sink) const {
    sink.field("fase", fase);
    sink.field("contador", contador);
    sink.field("indice", indice);
}

}  // namespace vorlen::match
