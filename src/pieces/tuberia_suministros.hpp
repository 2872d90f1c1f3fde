#pragma once
// The supply pipe: a decoration of supply boards. A supply crate glides down a glass pipe from
// above the screen into the supplies panel, round and round; the pipe plays no part in the
// match.

#include <vector>

#include "platform/object.hpp"

namespace vorlen::pieces {

// The pipe's path, relative to where the pipe is placed: down from above the screen, a quarter
// bend to the left, then along to the pipe's mouth. It matches the picture of the pipe,
// `Qspr_tuberiaSuministros`, whose origin is the path's first point.
const std::vector<platform::Point>& pathTuberiaSuministros();

class QtuberiaSuministros final : public platform::Object {
    VORLEN_OBJECT(QtuberiaSuministros, platform::Object)
public:
    // Beneath the HUD: the supplies panel covers the pipe's mouth, so the crate goes into it.
    QtuberiaSuministros() { drawLayer = platform::DrawLayer::Board; }

    // The crate travels the pipe at this speed and starts again at the top when it reaches the
    // mouth.
    static constexpr double kPixelsPerFrame = 2;

    // Starts along the path, laid from where the pipe was placed.
    void onCreate() override;
    // The pipe where it was placed, the crate inside it, then the pipe's rings and mouth over
    // the crate, so that it runs inside the pipe and vanishes into the mouth.
    void onDraw(platform::Canvas& canvas) override;

    // Where the pipe was placed: the first point of its path.
    platform::Point start() const { return start_; }
    // The box of the pipe's picture where it was placed; false without the picture.
    bool pipeBox(platform::Box& out) const;

private:
    platform::Point start_;
    int tuberia_ = -1;  // the pipe's picture: frame 0 behind the crate, frame 1 over it
};

}  // namespace vorlen::pieces
