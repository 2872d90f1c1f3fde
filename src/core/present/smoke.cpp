/*
 * Drives a puff's height, scale and opacity by its age, and removes it at update 30.
 */
#include "core/present/smoke.hpp"

#include <algorithm>

namespace vorlen::core {

void SmokePuff::onCreate() {
    setSprite("Qspr_humo");
    frameSpeed = 0;
    tint = platform::Colour{128, 128, 128};
}

void SmokePuff::onUpdate() {
    ++age_;
    y -= 1.5;
    // At size 1 the scale runs from 0.525 at age 1 to 1.25 at age 30.
    scaleX = scaleY = size * (0.5 + age_ / 40.0);
    opacity = std::max(0.0, 1.0 - age_ / 30.0);
    if (age_ >= 30) remove();
}

void smokePuff(platform::Runtime& rt, double x, double y, double size) {
    rt.create<SmokePuff>(x, y).size = size;
}

}  // namespace vorlen::core
