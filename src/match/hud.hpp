#pragma once
// The heads-up display's part in the scoring and removal rules. The core, the pieces and the
// tools reach it through the core's match port (core/ports.hpp, match/core_port.cpp).

#include <string>

#include "core/ports.hpp"
#include "platform/colour.hpp"
#include "platform/runtime.hpp"

namespace vorlen::match {

// The target-bar rule, applied right after every addition of points: the bar shows
// puntos / objetivoPuntos, or 1 once the score is not below the target.
void targetBarRule(platform::Runtime& rt);
// A floating text at (x, y) that rises 30 pixels and goes.
void createFloatingText(platform::Runtime& rt, double x, double y, const std::string& texto,
                        platform::Colour color = core::kYellow);
// A removal particle at (x, y) showing frame `color`.
void createParticle(platform::Runtime& rt, double x, double y, double color);
// The congratulation banner at (320, 780) after a big move, unless one is showing.
void createCongratulation(platform::Runtime& rt);

// Whether the booster menu is still open over the board; the back key, the restart button and
// the challenge exit button do nothing while it is.
bool boosterMenuExists(const platform::Runtime& rt);

}  // namespace vorlen::match
