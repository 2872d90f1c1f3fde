// What a busy board frame costs in the software renderer: gems plus the outlined texts of the
// score, panels, counters and floating scores.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/host.hpp"
#include "platform/sprites.hpp"

namespace vorlen::platform {
namespace {

constexpr int kSprites = 150, kTexts = 300, kDistinctTexts = 60;
constexpr Colour kTints[] = {{0, 255, 0}, {0, 255, 255}, {255, 255, 0},
                             {255, 0, 0}, {255, 0, 255}, {255, 255, 255}};

struct Scene {
    SpriteCatalogue sprites;
    std::unique_ptr<OffscreenCanvas> offscreen;
    int gem = -1;
    std::vector<std::string> texts;

    bool open(benchmark::State& state) {
        std::string error;
        if (!sprites.load(std::string(VORLEN_BENCH_ASSET_DIR) + "/sprites/sprites.txt", error) ||
            !(offscreen =
                  createOffscreenCanvas(AssetPaths{VORLEN_BENCH_ASSET_DIR}, sprites, error))) {
            state.SkipWithError(error.c_str());
            return false;
        }
        gem = sprites.find("Qspr_gema");
        // Scores, counters and floating points, as a board shows them.
        for (int i = 0; i < kDistinctTexts; ++i)
            texts.push_back(std::to_string(i % 3 == 0 ? 10 * (i + 1) : 1500 + 37 * i * i));
        return true;
    }

    void drawSprites() {
        Canvas& c = offscreen->canvas();
        for (int i = 0; i < kSprites; ++i) {
            SpriteDraw d;
            d.sprite = gem;
            d.frame = i % 6;
            d.x = (i % 10) * 64;
            d.y = 160 + (i / 10) * 52;
            d.rotation = (i % 4 == 0) ? 15.0 * (i % 24) : 0;
            d.scaleX = d.scaleY = (i % 5 == 0) ? 1.2 : 1;
            d.tint = kTints[(i * 7) % 6];
            d.opacity = (i % 9 == 0) ? 0.6 : 1;
            c.drawSprite(d);
        }
    }

    Colour mainColour(int i) const { return kTints[i % 6]; }
    Colour outlineColour(int i) const { return i % 2 ? kBlack : Colour{40, 20, 80}; }
    double textX(int i) const { return 20 + (i * 53) % 600; }
    double textY(int i) const { return 10 + (i * 29) % 920; }
};

void BM_FrameSpritesAndOutlinedTexts(benchmark::State& state) {
    Scene scene;
    if (!scene.open(state)) return;
    Canvas& c = scene.offscreen->canvas();
    for (auto _ : state) {
        c.clear(Colour{30, 30, 60});
        scene.drawSprites();
        for (int i = 0; i < kTexts; ++i) {
            c.setFont(i % 4);
            c.setHAlign(static_cast<HAlign>(i % 3));
            c.drawOutlinedText(scene.textX(i), scene.textY(i), 1 + i % 2,
                               scene.texts[static_cast<size_t>(i % kDistinctTexts)],
                               scene.mainColour(i), scene.outlineColour(i));
        }
        benchmark::DoNotOptimize(scene.offscreen->pixel(320, 480));
    }
}
BENCHMARK(BM_FrameSpritesAndOutlinedTexts)->Unit(benchmark::kMillisecond);

// The same texts drawn the way the outline is defined, (2r + 1)^2 stamps plus the main text.
void BM_OutlinedTextsByStamping(benchmark::State& state) {
    Scene scene;
    if (!scene.open(state)) return;
    Canvas& c = scene.offscreen->canvas();
    for (auto _ : state) {
        c.clear(Colour{30, 30, 60});
        for (int i = 0; i < kTexts; ++i) {
            const int r = 1 + i % 2;
            const std::string& text = scene.texts[static_cast<size_t>(i % kDistinctTexts)];
            c.setFont(i % 4);
            c.setHAlign(static_cast<HAlign>(i % 3));
            c.setColour(scene.outlineColour(i));
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy)
                    c.drawText(scene.textX(i) + dx, scene.textY(i) + dy, text);
            c.setColour(scene.mainColour(i));
            c.drawText(scene.textX(i), scene.textY(i), text);
        }
        benchmark::DoNotOptimize(scene.offscreen->pixel(320, 480));
    }
}
BENCHMARK(BM_OutlinedTextsByStamping)->Unit(benchmark::kMillisecond);

// A text never drawn before: stroke, plain render, blend, texture, one blit.
void BM_ComposeOutlinedEntry(benchmark::State& state) {
    Scene scene;
    if (!scene.open(state)) return;
    Canvas& c = scene.offscreen->canvas();
    c.setFont(static_cast<int>(state.range(1)));
    const int radius = static_cast<int>(state.range(0));
    long n = 0;
    // Every text is new, so each draw composes (and, past the cap, evicts) one entry.
    for (auto _ : state)
        c.drawOutlinedText(100, 100, radius, std::to_string(100000 + n++), kWhite, kBlack);
}
BENCHMARK(BM_ComposeOutlinedEntry)
    ->ArgsProduct({{1, 2}, {0, 2}})
    ->ArgNames({"radius", "font"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlen::platform
