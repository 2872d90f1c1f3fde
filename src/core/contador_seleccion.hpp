#pragma once
// The selection counter: shows, on the tapped gem, how many gems the light has reached.

#include "platform/object.hpp"

namespace vorlen::core {

struct MatchState;

class QcontadorSeleccion final : public platform::Object {
    VORLEN_OBJECT(QcontadorSeleccion, platform::Object)
public:
    QcontadorSeleccion() { drawLayer = platform::DrawLayer::OverPieces; }
    void onCreate() override;
    // The count of lit gems in yellow on the tapped gem, and beside it the points the move
    // would score, on the right of the count, or on its left near the screen's right edge.
    void onDraw(platform::Canvas& canvas) override;
    // The points of a move removing `gems` gems with reward, as the removal rules score them.
    static int movePoints(int gems, const MatchState& s);

    static constexpr double kPointsRoom = 150;  // pixels right of the counter the points need
    static constexpr double kScreenRight = 640;
};

}  // namespace vorlen::core
