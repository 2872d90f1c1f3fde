// The software window's scaling: drawing the picture in changed parts gives exactly the pixels
// of drawing it whole, and the changed parts cover every pixel that changed.

#include "platform/sdl/window_stretch.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vorlen::platform {
namespace {

constexpr std::uint32_t kColour = 0xffffffu;

// A picture with no two neighbours alike, so that any misplaced tap shows.
std::vector<std::uint32_t> noise(int width, int height, std::uint32_t seed) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(width) * height);
    std::uint32_t v = seed;
    for (auto& px : p) {
        v = v * 1664525u + 1013904223u;
        px = v >> 8;
    }
    return p;
}

bool covered(const std::vector<PixelRect>& rects, int x, int y) {
    for (const PixelRect& r : rects)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

TEST(WindowStretchTest, ChangedRectsCoverEveryChangedPixelAndNothingWhenAlike) {
    constexpr int kWidth = 64, kHeight = 80;
    const std::vector<std::uint32_t> before = noise(kWidth, kHeight, 1);
    EXPECT_TRUE(changedRects(before.data(), before.data(), kWidth, kHeight, kWidth).empty());

    std::vector<std::uint32_t> after = before;
    const struct {
        int x, y;
    } changes[] = {{0, 0}, {63, 79}, {10, 16}, {11, 17}, {40, 15}, {30, 50}};
    for (const auto& c : changes) after[static_cast<std::size_t>(c.y) * kWidth + c.x] ^= 0x10101u;
    const std::vector<PixelRect> rects =
        changedRects(before.data(), after.data(), kWidth, kHeight, kWidth, 16);
    for (const auto& c : changes) EXPECT_TRUE(covered(rects, c.x, c.y)) << c.x << "," << c.y;
    // Tiles far from any change are left out, even in a band that changed.
    EXPECT_FALSE(covered(rects, 5, 70));
    EXPECT_FALSE(covered(rects, 60, 40));
    EXPECT_FALSE(covered(rects, 60, 55));
    EXPECT_FALSE(covered(rects, 5, 50));
    // No pixel is in two rectangles.
    int overlaps = 0;
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            overlaps +=
                rects[i].x < rects[j].x + rects[j].w && rects[j].x < rects[i].x + rects[i].w &&
                rects[i].y < rects[j].y + rects[j].h && rects[j].y < rects[i].y + rects[i].h;
    EXPECT_EQ(overlaps, 0);
}

// Window sizes of a whole, a fractional and a letterboxed scale, and one smaller than the
// picture.
TEST(WindowStretchTest, DrawingInPartsGivesThePixelsOfDrawingWhole) {
    constexpr int kWidth = 40, kHeight = 60;
    const struct {
        int windowWidth, windowHeight;
    } windows[] = {{80, 120}, {81, 122}, {100, 120}, {33, 47}};
    const std::vector<std::uint32_t> before = noise(kWidth, kHeight, 7);
    std::vector<std::uint32_t> after = before;
    for (int y = 20; y < 27; ++y)
        for (int x = 13; x < 19; ++x) after[static_cast<std::size_t>(y) * kWidth + x] = 0x00ff00u;
    after[0] = 0xff0000u;
    after[after.size() - 1] = 0x0000ffu;

    for (const auto& w : windows) {
        SCOPED_TRACE(std::to_string(w.windowWidth) + "x" + std::to_string(w.windowHeight));
        PictureStretch stretch;
        const PixelRect viewport =
            letterboxViewport(kWidth, kHeight, w.windowWidth, w.windowHeight);
        stretch.setGeometry(kWidth, kHeight, viewport);
        const std::size_t size = static_cast<std::size_t>(w.windowWidth) * w.windowHeight;
        std::vector<std::uint32_t> whole(size, 0), parts(size, 0);
        stretch.stretch(after.data(), kWidth, whole.data(), w.windowWidth, viewport);
        stretch.stretch(before.data(), kWidth, parts.data(), w.windowWidth, viewport);
        for (const PixelRect& changed :
             changedRects(before.data(), after.data(), kWidth, kHeight, kWidth, 4))
            stretch.stretch(after.data(), kWidth, parts.data(), w.windowWidth,
                            stretch.reach(changed));
        EXPECT_EQ(whole, parts);
        // The letterbox bars are never written.
        if (viewport.x > 0) {
            EXPECT_EQ(whole[0], 0u);
        }
    }
}

// Doubling: target pixels sit a quarter and three quarters between source pixels, weights
// 64 and 192 of 256, rounded down; the outer ones take the outer pixels as they are.
TEST(WindowStretchTest, DoublingBlendsAtQuarters) {
    constexpr std::uint32_t kBlend[] = {0xff000000u, 0xff3f3f3fu, 0xffbfbfbfu, 0xffffffffu};
    const struct {
        int width, height;
        bool across;  // black to white from left to right, else from top to bottom
    } cases[] = {{2, 2, true}, {8, 2, false}};
    for (const auto& c : cases) {
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(c.width) * c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                picture[static_cast<std::size_t>(y) * c.width + x] =
                    (c.across ? x : y) > 0 ? 0xffffffu : 0u;
        PictureStretch stretch;
        const PixelRect viewport = letterboxViewport(c.width, c.height, 2 * c.width, 2 * c.height);
        stretch.setGeometry(c.width, c.height, viewport);
        std::vector<std::uint32_t> window(static_cast<std::size_t>(4) * c.width * c.height);
        stretch.stretch(picture.data(), c.width, window.data(), 2 * c.width, viewport);
        for (int y = 0; y < 2 * c.height; ++y)
            for (int x = 0; x < 2 * c.width; ++x)
                ASSERT_EQ(window[static_cast<std::size_t>(y) * 2 * c.width + x],
                          kBlend[c.across ? x : y])
                    << c.width << "x" << c.height << " at " << x << "," << y;
    }
}

TEST(WindowStretchTest, AFlatPictureStaysFlatAndOpaque) {
    const std::vector<std::uint32_t> flat(20 * 30, 0x336699u);
    PictureStretch stretch;
    const PixelRect viewport = letterboxViewport(20, 30, 47, 71);
    stretch.setGeometry(20, 30, viewport);
    std::vector<std::uint32_t> window(47 * 71, 0);
    stretch.stretch(flat.data(), 20, window.data(), 47, viewport);
    for (int y = viewport.y; y < viewport.y + viewport.h; ++y)
        for (int x = viewport.x; x < viewport.x + viewport.w; ++x)
            ASSERT_EQ(window[static_cast<std::size_t>(y) * 47 + x], 0xff336699u) << x << "," << y;
    EXPECT_EQ(viewport.h, 70);
    EXPECT_EQ(window[70 * 47] & kColour, 0u);  // the bar below
}

TEST(WindowStretchTest, TheViewportFitsCentresAndLetterboxes) {
    const struct {
        int windowWidth, windowHeight;
        PixelRect viewport;
    } cases[] = {
        {1296, 1944, {0, 0, 1296, 1944}},  // the picture's own shape
        {1000, 960, {180, 0, 640, 960}},   // wider: bars left and right
        {640, 1000, {0, 20, 640, 960}},    // taller: bars above and below
    };
    for (const auto& c : cases)
        EXPECT_EQ(letterboxViewport(640, 960, c.windowWidth, c.windowHeight), c.viewport)
            << c.windowWidth << "x" << c.windowHeight;
    EXPECT_TRUE(letterboxViewport(640, 960, 0, 0).empty());
}

}  // namespace
}  // namespace vorlen::platform
