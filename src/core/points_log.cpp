/*
 * Passes each score addition straight to the listener held in the match state, keeping no copy.
 */
#include "core/points_log.hpp"

#include "core/match_state.hpp"

namespace vorlen::core {

void notePoints(platform::Runtime& rt, PointsCause cause, int points, int place) {
    if (PointsListener* listener = matchState(rt).pointsListener)
        listener->paid(PointsItem{cause, place, points});
}

}  // namespace vorlen::core
