#pragma once
// The match controller and the settings applier. The controller is the first object of every
// board scene: it resets the match and creates the settings applier, and its per-frame update,
// which runs before every piece's, is the turn cycle.

#include "platform/object.hpp"

namespace vorlen::core {

class QparametrosIniciales final : public platform::Object {
    VORLEN_OBJECT(QparametrosIniciales, platform::Object)
public:
    // Gems of the current move counted so far; follows numDestruidas by one a frame.
    int destruidas = 0;
    // An action spent a move or changed the board without opening a move (requestEndChecks);
    // the end checks run once the board has settled. Not a value of the match: never dumped.
    bool endChecksPending = false;
    // Frames the pending end checks have waited for pieces at state 3 to remove themselves.
    int removalWait = 0;
    // The moves left at the last end checks (or at the start), so that a count that jumps past
    // 0 within one move still ends the match. Not dumped.
    int movesAtLastCheck = 0;
    bool movesCountKnown = false;

    void onCreate() override;
    // The turn cycle: the pending groups-left check, the count, the close of a move, and the
    // end checks an action asked for.
    void onUpdate() override;
    void describe(platform::FieldSink& sink) const override;

private:
    void closeMove();
    // What ends a match at the close of a move: the target of a survivor board, the move limit.
    void endChecks();
};

// For an action that spends a move or changes the board without a removal with reward (a
// grenade fired on a row with no gems, a slash that hits nothing, a coin collected, a death
// ray): no move opens, so no close would check the end. Once nothing falls, nothing waits to
// be removed and no move is open, the turn cycle runs the end checks of a close and the
// groups-left check; pieces a blast left at state 3 that no rule removes are cleared first, as
// a close clears them. An action that does open a move leaves them to its close.
void requestEndChecks(platform::Runtime& rt);

// Loads the board's defaults, target, settings row and music. Created by the controller.
class QparametrosComunes final : public platform::Object {
    VORLEN_OBJECT(QparametrosComunes, platform::Object)
public:
    double musicaId = 7;
    void onCreate() override;
    void describe(platform::FieldSink& sink) const override;
};

}  // namespace vorlen::core
