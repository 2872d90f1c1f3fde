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

    void onCreate() override;
    // The turn cycle: the pending groups-left check, the count, the close of a move.
    void onUpdate() override;
    void describe(platform::FieldSink& sink) const override;

private:
    void closeMove();
};

// Loads the board's defaults, target, settings row and music. Created by the controller.
class QparametrosComunes final : public platform::Object {
    VORLEN_OBJECT(QparametrosComunes, platform::Object)
public:
    double musicaId = 7;
    void onCreate() override;
    void describe(platform::FieldSink& sink) const override;
};

}  // namespace vorlen::core
