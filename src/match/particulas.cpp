#include "match/particulas.hpp"

#include <cmath>

#include "core/gema.hpp"
#include "platform/canvas.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"

namespace vorlen::match {

// The frame comes from `color` at the first update, since the creator sets it afterwards.
void Qparticulas::onCreate() {
    setSprite("Qspr_particulas");
    frameSpeed = 0;
    opacity = 1;
    rotation = 0;
    // A piece makes its particle at its picture's centre while it is being removed, still live.
    rt().forEach<core::Qgema>([&](core::Qgema& piece) {
        const platform::SpriteInfo* info = piece.spriteInfo();
        if (popSprite_ >= 0 || info == nullptr || !piece.visible) return;
        const double cx = piece.x + (info->width / 2 - info->originX) * piece.scaleX;
        const double cy = piece.y + (info->height / 2 - info->originY) * piece.scaleY;
        if (!platform::approxEqual(cx, x) || !platform::approxEqual(cy, y)) return;
        popSprite_ = piece.sprite();
        popFrame_ = static_cast<int>(std::floor(piece.frame));
        popTint_ = piece.tint;
        popScaleX_ = piece.scaleX;
        popScaleY_ = piece.scaleY;
    });
}

// Paused or not: 25 degrees and 0.08 of opacity a frame, gone under 0.3 (the ninth update).
void Qparticulas::onUpdate() {
    rotation += 25;
    opacity -= 0.08;
    if (platform::approxLess(opacity, 0.3)) {
        remove();
        return;
    }
    if (platform::approxEqual(contador, 0)) {
        frame = color;
        contador = 1;
    }
}

void Qparticulas::onDraw(platform::Canvas& canvas) {
    // The age in updates: each takes 0.08 of opacity.
    const int age = static_cast<int>(std::lround((1 - opacity) / 0.08));
    if (popSprite_ >= 0 && age < kPopFrames) {
        const platform::SpriteInfo& info = rt().devices().sprites.at(popSprite_);
        const double grow = 1 + kPopGrowth * (age + 1);
        platform::SpriteDraw pop;
        pop.sprite = popSprite_;
        pop.frame = popFrame_;
        pop.scaleX = popScaleX_ * grow;
        pop.scaleY = popScaleY_ * grow;
        // Swells about the piece's centre.
        pop.x = x - (info.width / 2 - info.originX) * pop.scaleX;
        pop.y = y - (info.height / 2 - info.originY) * pop.scaleY;
        pop.tint = popTint_;
        pop.opacity = 0.85 * (kPopFrames - age) / kPopFrames;
        canvas.drawSprite(pop);
    }
    // The frame is taken from `color` at the first update; until then the star already shows
    // the piece's colour.
    std::optional<platform::SpriteDraw> star = selfDraw();
    if (!star) return;
    if (platform::approxEqual(contador, 0)) star->frame = static_cast<int>(color);
    canvas.drawSprite(*star);
}

void Qparticulas::describe(platform::FieldSink& sink) const {
    sink.field("color", color);
    sink.field("contador", contador);
}

}  // namespace vorlen::match
