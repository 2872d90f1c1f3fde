#pragma once
// The game is played with up to two fingers; on a desktop the mouse stands in for them. The
// left button is touch 0. Two-finger gestures (the world map's zoom) are made up:
//  - each wheel notch plays a short pinch around the mouse: touches 0 and 1 stand either
//    side of it and, over a few frames, move apart (wheel up, zoom in) or together (wheel
//    down, zoom out); touch 1 goes down and lifts, touch 0 only moves, so that the pinch
//    taps nothing beside the mouse;
//  - a left drag with Ctrl held at the press moves touch 1 as the mirror image of touch 0
//    around the point where the drag began.
// Plain C++ on logical screen coordinates, so its rules are tested without a window; the
// desktop window and the browser page both play the mouse through it.

#include <cstdint>
#include <vector>

#include "platform/input.hpp"

namespace vorlen::platform {

class DesktopTouch {
public:
    static constexpr double kPinchStartGap = 160;  // between the two touches, in pixels
    static constexpr double kPinchStepGap = 12;    // change of the gap per frame
    static constexpr double kPinchMinGap = 16;
    static constexpr int kPinchStepsPerNotch = 4;

    void buttonDown(long frame, double x, double y, bool ctrl, std::vector<InputEvent>& out);
    void motion(long frame, double x, double y, std::vector<InputEvent>& out);
    void buttonUp(long frame, double x, double y, std::vector<InputEvent>& out);
    // `notches` > 0: wheel up. Ignored while the button is held.
    void wheel(double x, double y, int notches);
    // Once a poll, after its events: plays the next step of a pinch.
    void step(long frame, std::vector<InputEvent>& out);

    bool held() const { return held_; }
    bool pinching() const { return pinch_ != Pinch::Idle; }

private:
    enum class Pinch { Idle, Starting, Moving };
    void endPinch(long frame, std::vector<InputEvent>& out);
    void emitPinch(long frame, InputEvent::Kind kind, std::vector<InputEvent>& out) const;

    bool held_ = false;
    bool mirroring_ = false;
    double mirrorX_ = 0, mirrorY_ = 0;

    Pinch pinch_ = Pinch::Idle;
    double pinchX_ = 0, pinchY_ = 0, gap_ = 0;
    int direction_ = 0;  // +1 apart, -1 together
    int stepsLeft_ = 0;
};

// Real fingers take touches 0 and 1 in the order they go down; a third finger is ignored.
class FingerSlots {
public:
    int press(std::int64_t finger);  // the touch it takes, or -1
    int find(std::int64_t finger) const;
    int release(std::int64_t finger);  // the touch it held, or -1

private:
    bool used_[kTouchCount] = {};
    std::int64_t finger_[kTouchCount] = {};
};

// Keeps a point on the logical screen.
double clampToScreenX(double x);
double clampToScreenY(double y);

}  // namespace vorlen::platform
