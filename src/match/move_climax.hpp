#pragma once
// The climax of a big move: while a move removes many gems, or a chain of grenades goes off,
// the move's summed score stands large on the middle of what it removed, and each grenade of a
// chain flashes the board. It only watches the match (the particles that mark removed pieces,
// the grenades left, the score) and draws; it changes nothing.

#include "platform/canvas.hpp"
#include "platform/runtime.hpp"

namespace vorlen::match {

class MoveClimax {
public:
    // A move is big from this many removed pieces, or from this many grenades in a chain.
    static constexpr int kBigMove = 12;
    static constexpr int kChain = 2;
    // A move is over once no piece has gone for this many frames; its total then stays up
    // for kHoldFrames.
    static constexpr int kQuietFrames = 2;
    static constexpr int kHoldFrames = 30;
    static constexpr int kFlashFrames = 4;

    // Once a frame, with the drawing.
    void draw(platform::Runtime& rt, platform::Canvas& canvas);

private:
    bool active_ = false;
    int basePoints_ = 0, lastPoints_ = 0;
    double sumX_ = 0, sumY_ = 0;
    int removed_ = 0, grenades_ = 0, lastGrenades_ = -1;
    int quiet_ = 0, hold_ = 0, flash_ = 0;
    int total_ = 0;
    double atX_ = 0, atY_ = 0;
};

}  // namespace vorlen::match
