#pragma once
// The rule object of the fifth competition, a time-survivor board where a counter-bomb drops at
// every fourth removal of a move. Big moves buy seconds there, so a good player could go on
// for ever; this rule closes that door as the score grows: past 2000 points a sixth gem colour
// joins the refill (fewer and smaller groups, so fewer seconds earned), and past 4000 points
// the counter-bombs come at every second removal instead of every fourth.

#include "platform/object.hpp"

namespace vorlen::match {

class limiteSurvivorC5 final : public platform::Object {
    VORLEN_OBJECT(limiteSurvivorC5, platform::Object)
public:
    // A sixth colour (index 5) joins the refill above this score.
    static constexpr int kSixthColourAbove = 2000;
    // A counter-bomb at every second removal above this score.
    static constexpr int kDenserBombsAbove = 4000;
    static constexpr int kAllColours = 5;
    static constexpr int kDenseDivisor = 2;

    // Once a frame, paused or not (the score does not move while paused).
    void onUpdate() override;
};

}  // namespace vorlen::match
