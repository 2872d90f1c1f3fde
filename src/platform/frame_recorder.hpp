#pragma once
// A frame's draw list, kept so that a window can tell whether a frame draws exactly what the
// last one drew and, when it does, render and present nothing. The recorder keeps every draw
// with the state it was made in and a running hash of all of it; replaying the list onto a
// real canvas draws the same picture as drawing there directly would.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.hpp"

namespace vorlen::platform {

class FrameRecorder final : public Canvas {
public:
    // Starts a new frame: the list empties and the hash starts over; the state stays.
    void reset();

    void drawSprite(const SpriteDraw& draw) override;
    void drawText(double x, double y, std::string_view text) override;
    void drawOutlinedText(double x, double y, int radius, std::string_view text, Colour main,
                          Colour outline) override;
    void fillRect(double left, double top, double right, double bottom) override;
    void clear(Colour c) override;

    // The hash of every draw so far with its state: equal lists give equal hashes.
    std::uint64_t hash() const { return hash_; }
    std::size_t size() const { return ops_.size(); }
    // Draws the list onto `target` in order, each call with the state it was recorded in.
    void replay(Canvas& target) const;

private:
    struct State {
        Colour colour;
        int font = 0;
        HAlign halign = HAlign::Left;
        double opacity = 1;
        ViewTransform view;
        std::optional<ScreenRect> clip;
    };
    struct Op {
        enum Kind { Sprite, Text, OutlinedText, Rect, Clear } kind = Sprite;
        State state;
        SpriteDraw sprite;
        double a = 0, b = 0, c = 0, d = 0;  // text position, or the rectangle's edges
        int radius = 0;
        Colour main, outline;
        std::string text;
    };
    Op& begin(Op::Kind kind);
    void mix(std::uint64_t value);
    void mix(double value);
    void mix(Colour c);
    void mixState(const State& s, Op::Kind kind);

    std::vector<Op> ops_;
    std::size_t used_ = 0;  // ops_ keeps its strings' storage from frame to frame
    std::uint64_t hash_ = 0;
};

// Whether a window frame must be rendered: only when its draw list differs from the one last
// presented, or when the window lost its picture (exposed, resized, renderer reset).
class RedrawGate {
public:
    // True when the frame with this hash must be drawn; it is then the one on the screen.
    bool shouldDraw(std::uint64_t frameHash) {
        if (valid_ && frameHash == shown_) return false;
        valid_ = true;
        shown_ = frameHash;
        return true;
    }
    // The picture on the screen is gone: the next frame draws whatever it holds.
    void invalidate() { valid_ = false; }

private:
    bool valid_ = false;
    std::uint64_t shown_ = 0;
};

}  // namespace vorlen::platform
