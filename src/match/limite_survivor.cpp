#include "match/limite_survivor.hpp"

#include "core/match_state.hpp"
#include "platform/runtime.hpp"

namespace vorlen::match {

void limiteSurvivorC5::onUpdate() {
    core::MatchState& m = core::matchState(rt());
    // Only ever raises the colours: a board already on six colours is left alone.
    if (m.puntos > kSixthColourAbove && m.maxColores < kAllColours) m.maxColores = kAllColours;
    if (m.puntos > kDenserBombsAbove) m.divisorPiedras = kDenseDivisor;
}

}  // namespace vorlen::match
