#pragma once
// Whether the player has the game window in front of them. While it is minimised, hidden or
// without the focus, the game stands still: the frame loop runs no frames and the music holds,
// and both go on where they were when the window comes back. No rule and no save file learns
// of it: the game simply does not advance, so a timed board loses no time meanwhile.

namespace vorlen::platform {

class WindowPresence {
public:
    enum class Event { Minimised, Restored, Hidden, Shown, FocusLost, FocusGained };

    void apply(Event event);
    bool suspended() const { return minimised_ || hidden_ || !focused_; }
    // True once after the window came back: the time away is not game time, and the frame
    // clock starts again from now instead of catching up.
    bool takeResumed();

private:
    bool minimised_ = false, hidden_ = false;
    // A new window counts as focused: without a window manager none ever gains the focus,
    // and the game must run there too.
    bool focused_ = true;
    bool resumed_ = false;
};

}  // namespace vorlen::platform
