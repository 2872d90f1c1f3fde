/*
 * Turns mouse buttons, drags and wheel notches into touch events on the logical screen, and gives
 * real fingers their touch numbers. Button and motion calls append events at once, while the wheel
 * only queues a pinch that step() plays out one stage per call. A held button and a pinch never
 * overlap: a press ends the pinch first, and the wheel is ignored during a hold. Coordinates are
 * clamped as each event is built.
 */
#include "platform/desktop_touch.hpp"

#include <algorithm>

namespace vorlen::platform {

namespace {

InputEvent touchEvent(long frame, InputEvent::Kind kind, double x, double y, int touch) {
    InputEvent e;
    e.frame = frame;
    e.kind = kind;
    e.x = clampToScreenX(x);
    e.y = clampToScreenY(y);
    e.touch = touch;
    return e;
}

}  // namespace

double clampToScreenX(double x) {
    return std::clamp(x, 0.0, 640.0);
}
double clampToScreenY(double y) {
    return std::clamp(y, 0.0, 960.0);
}

void DesktopTouch::buttonDown(long frame, double x, double y, bool ctrl,
                              std::vector<InputEvent>& out) {
    // A second press during a hold is dropped, so touch 0 never gets two Downs without an Up.
    if (held_) return;
    // A real press wins over a made-up pinch still playing.
    if (pinching()) endPinch(frame, out);
    held_ = true;
    out.push_back(touchEvent(frame, InputEvent::Down, x, y, 0));
    // Ctrl counts only at the press; letting go of it during the drag doesn't stop the mirroring.
    mirroring_ = ctrl;
    if (mirroring_) {
        mirrorX_ = clampToScreenX(x);
        mirrorY_ = clampToScreenY(y);
        out.push_back(touchEvent(frame, InputEvent::Down, x, y, 1));
    }
}

void DesktopTouch::motion(long frame, double x, double y, std::vector<InputEvent>& out) {
    if (!held_) return;  // the game has no hover
    out.push_back(touchEvent(frame, InputEvent::Move, x, y, 0));
    if (mirroring_) {
        const double cx = clampToScreenX(x), cy = clampToScreenY(y);
        // Reflects the clamped point through the drag's start: from x 300, a move to 340 puts
        // touch 1 at 260. The reflection can fall off the screen (start 100, move to 300 gives
        // -100), and touchEvent clamps it to 0.
        out.push_back(touchEvent(frame, InputEvent::Move, 2 * mirrorX_ - cx, 2 * mirrorY_ - cy, 1));
    }
}

void DesktopTouch::buttonUp(long frame, double x, double y, std::vector<InputEvent>& out) {
    if (!held_) return;
    held_ = false;
    out.push_back(touchEvent(frame, InputEvent::Up, x, y, 0));
    if (mirroring_) {
        const double cx = clampToScreenX(x), cy = clampToScreenY(y);
        out.push_back(touchEvent(frame, InputEvent::Up, 2 * mirrorX_ - cx, 2 * mirrorY_ - cy, 1));
        mirroring_ = false;
    }
}

void DesktopTouch::wheel(double x, double y, int notches) {
    if (held_ || notches == 0) return;
    if (!pinching()) {
        pinch_ = Pinch::Starting;
        pinchX_ = clampToScreenX(x);
        pinchY_ = clampToScreenY(y);
        gap_ = kPinchStartGap;
        stepsLeft_ = 0;
    }
    // More notches during a pinch carry it on, in the newest direction.
    direction_ = notches > 0 ? 1 : -1;
    // One notch adds 4 steps of 12 pixels, so the gap goes from 160 to 208 when opening. With the
    // Down before and the Up after, that takes six step() calls.
    stepsLeft_ += kPinchStepsPerNotch * (notches > 0 ? notches : -notches);
}

void DesktopTouch::emitPinch(long frame, InputEvent::Kind kind,
                             std::vector<InputEvent>& out) const {
    // Touch 0 only moves into place and never goes down: a press of touch 0 is a tap on
    // whatever lies under it (a level node beside the mouse). The pinch needs touch 1 down and
    // where both touches stand; touch 0 has no press to end.
    if (kind != InputEvent::Up)
        out.push_back(touchEvent(frame, InputEvent::Move, pinchX_ - gap_ / 2, pinchY_, 0));
    out.push_back(touchEvent(frame, kind, pinchX_ + gap_ / 2, pinchY_, 1));
}

void DesktopTouch::endPinch(long frame, std::vector<InputEvent>& out) {
    // In Starting no Down has been sent yet, so there is nothing to lift.
    if (pinch_ == Pinch::Moving) emitPinch(frame, InputEvent::Up, out);
    pinch_ = Pinch::Idle;
    stepsLeft_ = 0;
}

void DesktopTouch::step(long frame, std::vector<InputEvent>& out) {
    switch (pinch_) {
        case Pinch::Idle:
            return;
        case Pinch::Starting:
            emitPinch(frame, InputEvent::Down, out);
            pinch_ = Pinch::Moving;
            return;
        case Pinch::Moving:
            if (stepsLeft_ == 0) {
                endPinch(frame, out);
                return;
            }
            // The floor keeps the touches from meeting or crossing: closing from 160 reaches 16
            // after 12 steps, and further steps leave the gap there.
            gap_ = std::max(kPinchMinGap, gap_ + direction_ * kPinchStepGap);
            --stepsLeft_;
            emitPinch(frame, InputEvent::Move, out);
            return;
    }
}

int FingerSlots::press(std::int64_t finger) {
    if (find(finger) >= 0) return -1;
    for (int i = 0; i < kTouchCount; ++i) {
        // The lowest free touch is taken, so when the first finger lifts, the next one down
        // becomes touch 0 while the other stays touch 1.
        if (!used_[i]) {
            used_[i] = true;
            finger_[i] = finger;
            return i;
        }
    }
    return -1;
}

int FingerSlots::find(std::int64_t finger) const {
    for (int i = 0; i < kTouchCount; ++i)
        if (used_[i] && finger_[i] == finger) return i;
    return -1;
}

int FingerSlots::release(std::int64_t finger) {
    const int slot = find(finger);
    // The old id stays in finger_, which is why find() also checks used_.
    if (slot >= 0) used_[slot] = false;
    return slot;
}

}  // namespace vorlen::platform
