#pragma once
// Inside the SDL side only, though it needs no SDL: how the software window scales the
// 640 x 960 picture to its own size, and only where the picture changed. The game's picture
// moves in small parts (pieces, counters, a pointing hand) over a still background, so a
// frame's picture is compared with the last one in bands of rows, and only the bands that
// changed are filtered into the window and sent to the display.
//
// Pixels are 32 bits with the colour in the low three bytes (SDL's RGB888); the high byte is
// written as 0xff.

#include <cstdint>
#include <vector>

namespace vorlen::platform {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where two pictures of the same size differ, as rectangles of whole tiles of tileSize
// pixels square: each run of changed tiles along a band of rows is a rectangle, and a run
// below one of the same columns extends it. `pitch` is in pixels; all 32 bits compare.
std::vector<PixelRect> changedRects(const std::uint32_t* before, const std::uint32_t* after,
                                    int width, int height, int pitch, int tileSize = 32);

// A picture of sourceWidth x sourceHeight filtered (bilinear) into the viewport of a
// target. Each target pixel's value depends on its position only, never on the area being
// drawn: drawing the picture in parts gives exactly the pixels of drawing it whole.
class PictureStretch {
public:
    void setGeometry(int sourceWidth, int sourceHeight, PixelRect viewport);
    const PixelRect& viewport() const { return viewport_; }

    // The target pixels that read any source pixel of `source`: what a change there redraws.
    PixelRect reach(PixelRect source) const;
    // Writes the target pixels of `area` (clipped to the viewport). Pitches are in pixels.
    void stretch(const std::uint32_t* source, int sourcePitch, std::uint32_t* target,
                 int targetPitch, PixelRect area) const;

private:
    // For each target column (row) of the viewport: the first of the two source columns
    // (rows) it blends and the weight of the second, 0-256.
    struct Tap {
        int first = 0;
        std::uint32_t weight = 0;
    };
    static std::vector<Tap> taps(int sourceSize, int targetSize);
    // The span [from, to) of target positions whose taps read any of source [first, last].
    static void span(const std::vector<Tap>& taps, int first, int last, int& from, int& to);

    int sourceWidth_ = 0, sourceHeight_ = 0;
    PixelRect viewport_;
    std::vector<Tap> columns_, rows_;
    // Per column, for the SSE2 path: 256 - weight four times, then weight four times.
    struct alignas(16) LaneWeights {
        std::int16_t lanes[8];
    };
    std::vector<LaneWeights> columnWeights_;
    mutable std::vector<std::uint32_t> blended_;  // one row of source blended vertically
};

// Where SDL's logical size puts a picture of logicalWidth x logicalHeight in a window of
// windowWidth x windowHeight: scaled to fit, centred, letterboxed on the long side.
PixelRect letterboxViewport(int logicalWidth, int logicalHeight, int windowWidth, int windowHeight);

}  // namespace vorlen::platform
