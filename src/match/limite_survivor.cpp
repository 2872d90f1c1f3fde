#include "match/limite_survivor.hpp"

#include "core/match_state.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"

namespace vorlen::match {

void limiteSurvivorC5::onUpdate() {
    core::MatchState& m = core::matchState(rt());
    // Only ever raises the colours: a board already on six colours is left alone.
    if (platform::approxGreater(m.puntos, kSixthColourAbove) &&
        platform::approxLess(m.maxColores, kAllColours))
        m.maxColores = kAllColours;
    if (platform::approxGreater(m.puntos, kDenserBombsAbove)) m.divisorPiedras = kDenseDivisor;
}

}  // namespace vorlen::match
