// The window's tinted and faded pictures drawn from copies with the tint and opacity in their
// pixels: the same picture as SDL's own modulation, within a shade, and the copies stay within
// their budget however many opacities a picture passes through.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sprites.hpp"
#include "temp_folder.hpp"

namespace vorlen::platform {
namespace {

// A soft-edged disc: opaque in the middle, partly transparent round it.
constexpr const char* kDiscSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
    R"(<circle cx="8" cy="8" r="7" fill="#c0e0ff"/><circle cx="8" cy="8" r="4" fill="#ffffff"/></svg>)";

// The order of the members matters: they are destroyed from last to first, so the canvas goes
// before the renderer it draws with, and the renderer before the surface it draws into.
struct Picture {
    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
    std::unique_ptr<SdlCanvas> canvas;
};

// Builds a small canvas in memory. Two of them that differ only in `copies` can be compared pixel
// by pixel, since both use the software renderer and the same background, and the background shows
// through where the disc is not opaque.
Picture open(const SpriteCatalogue& sprites, bool copies) {
    Picture p;
    // This format uses four bytes a pixel, which at() relies on when it reads a pixel as one
    // 32-bit number.
    p.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888));
    p.renderer.reset(SDL_CreateSoftwareRenderer(p.surface.get()));
    p.canvas = std::make_unique<SdlCanvas>(p.renderer.get(), sprites, "");
    if (copies) p.canvas->keepModulatedCopies();
    p.canvas->clear(Colour{40, 60, 80});
    return p;
}

Colour at(Picture& p, int x, int y) {
    // SDL may hold drawing commands back in a batch; without the flush the surface could still
    // show the picture from before them.
    SDL_RenderFlush(p.renderer.get());
    // The pitch is the length of a row in bytes, padding included, so the row is found in bytes
    // and only then indexed in whole pixels.
    const auto* row = static_cast<const std::uint8_t*>(p.surface->pixels) +
                      static_cast<std::ptrdiff_t>(y) * p.surface->pitch;
    Uint8 r, g, b;
    SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], p.surface->format, &r, &g, &b);
    return Colour{r, g, b};
}

// Gives each test a catalogue with one picture, the disc. The canvases are opened inside the
// tests, so they are gone before TearDown closes the image library, and the catalogue they refer
// to outlives them.
class ModulatedCopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(openTextAndImages(error)) << error;
        std::FILE* f = std::fopen(folder_.file("disc.svg").c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs(kDiscSvg, f);
        // Closing writes out what is still buffered, so the whole picture is on disk before a
        // canvas loads it.
        std::fclose(f);
        SpriteInfo info;
        info.name = "disc";
        info.file = folder_.file("disc.svg");
        info.width = info.height = 16;
        disc_ = sprites_.add(info);
    }
    void TearDown() override { closeTextAndImages(); }

    testing::TempFolder folder_;
    SpriteCatalogue sprites_;
    int disc_ = -1;
};

TEST_F(ModulatedCopiesTest, CopiesDrawWhatModulationDrawsWithinAShade) {
    const struct {
        Colour tint;
        // A tint alone, an opacity alone, both together, and neither, where the picture is drawn
        // plain.
        double opacity;
    } cases[] = {{{255, 115, 150}, 1.0}, {kWhite, 0.6}, {{0, 200, 90}, 0.85}, {kWhite, 1.0}};
    for (const auto& c : cases) {
        Picture modulated = open(sprites_, false), copied = open(sprites_, true);
        for (Picture* p : {&modulated, &copied}) {
            SpriteDraw d;
            d.sprite = disc_;
            d.x = d.y = 20;
            d.tint = c.tint;
            d.opacity = c.opacity;
            p->canvas->drawSprite(d);
        }
        // Covers the 16 pixels of the disc from 20 to 35 with a margin of two on each side, so a
        // copy drawn too large or out of place shows up as well.
        for (int y = 18; y < 38; ++y)
            for (int x = 18; x < 38; ++x) {
                const Colour a = at(modulated, x, y), b = at(copied, x, y);
                // Tint and opacity are rounded at different moments in the two ways of drawing, so
                // a channel may differ by up to 2.
                ASSERT_LE(std::abs(a.r - b.r), 2) << x << "," << y;
                ASSERT_LE(std::abs(a.g - b.g), 2) << x << "," << y;
                ASSERT_LE(std::abs(a.b - b.b), 2) << x << "," << y;
            }
    }
}

TEST_F(ModulatedCopiesTest, APictureFadingThroughEveryOpacityStillDrawsEachOne) {
    // Past its share of copies the picture is drawn modulated: every opacity still shows.
    Picture modulated = open(sprites_, false), copied = open(sprites_, true);
    // Steps 1, 4, 7 and so on up to 253 ask the same canvas for 85 different opacities, so copies
    // made for earlier steps count against the later ones.
    for (int step = 1; step <= 255; step += 3) {
        for (Picture* p : {&modulated, &copied}) {
            // Without clearing, each faint disc would lie over the earlier ones and the pixel
            // would no longer show a single opacity.
            p->canvas->clear(Colour{40, 60, 80});
            SpriteDraw d;
            d.sprite = disc_;
            d.x = d.y = 20;
            d.opacity = step / 255.0;
            p->canvas->drawSprite(d);
        }
        // The middle of the disc, where the picture itself is opaque white. At step 127, for
        // example, red is about 40 + 215 x 127 / 255 = 147 on both canvases.
        const Colour a = at(modulated, 28, 28), b = at(copied, 28, 28);
        ASSERT_LE(std::abs(a.r - b.r), 2) << "opacity step " << step;
        ASSERT_LE(std::abs(a.b - b.b), 2) << "opacity step " << step;
    }
}

}  // namespace
}  // namespace vorlen::platform
