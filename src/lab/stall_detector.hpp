#pragma once
// A stall: a match that shows no end screen and offers the player nothing to do, frame after
// frame, for kStallFrames frames in a row.

namespace vorlen::lab {

class StallDetector {
public:
    static constexpr int kStallFrames = 300;

    // One frame: whether an end screen stands, and whether the player had something to do
    // (a move, a menu or page to pass, a move still being made). True once the match stalls.
    bool frame(bool endScreen, bool actionPossible) {
        idle_ = endScreen || actionPossible ? 0 : idle_ + 1;
        return stalled();
    }
    bool stalled() const { return idle_ >= kStallFrames; }
    int idleFrames() const { return idle_; }

private:
    int idle_ = 0;
};

}  // namespace vorlen::lab
