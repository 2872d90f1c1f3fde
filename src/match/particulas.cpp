#include "match/particulas.hpp"

#include "platform/numbers.hpp"

namespace vorlen::match {

// The frame comes from `color` at the first update, since the creator sets it afterwards.
void Qparticulas::onCreate() {
    setSprite("Qspr_particulas");
    frameSpeed = 0;
    opacity = 1;
    rotation = 0;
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

void Qparticulas::describe(platform::FieldSink& sink) const {
    sink.field("color", color);
    sink.field("contador", contador);
}

}  // namespace vorlen::match
