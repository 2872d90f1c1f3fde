// What a busy board frame costs in the software renderer: gems plus the outlined texts of the
// score, panels, counters and floating scores.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/gema.hpp"
#include "core/ports.hpp"
#include "match/hud.hpp"
#include "menus/board_scenes.hpp"
#include "menus/game_setup.hpp"
#include "platform/sdl/host.hpp"
#include "platform/sprites.hpp"
#include "test_game.hpp"

namespace vorlen::platform {
namespace {

// With 60 distinct strings for 300 draws, each string is drawn five times a frame.
constexpr int kSprites = 150, kTexts = 300, kDistinctTexts = 60;
constexpr Colour kTints[] = {{0, 255, 0}, {0, 255, 255}, {255, 255, 0},
                             {255, 0, 0}, {255, 0, 255}, {255, 255, 255}};

// Members are destroyed in reverse order, so the canvas goes before the catalogue it was created
// with.
struct Scene {
    SpriteCatalogue sprites;
    std::unique_ptr<OffscreenCanvas> offscreen;
    int gem = -1;
    // Multiples of three give round scores from 10 to 580 and the others start at 1537, so no two
    // strings are equal: the first four are 10, 1537, 1648 and 40.
    std::vector<std::string> texts;

    // On false the benchmark is already marked as skipped and `offscreen` may be null, so the
    // caller must return before using the canvas. The canvas is only created once the catalogue
    // has loaded.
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

    // Lays the gems out in 10 columns and 15 rows, with y from 160 to 888. The different divisors
    // below mix plain, turned, enlarged and translucent gems in a pattern that is the same in
    // every frame.
    void drawSprites() {
        Canvas& c = offscreen->canvas();
        for (int i = 0; i < kSprites; ++i) {
            SpriteDraw d;
            d.sprite = gem;
            d.frame = i % 6;
            d.x = (i % 10) * 64;
            d.y = 160 + (i / 10) * 52;
            // Only multiples of 4 turn, so the angles are 0, 60, 120, 180, 240 and 300 degrees:
            // gem 8 gets 15 * 8 = 120, and gem 24 is back at 0.
            d.rotation = (i % 4 == 0) ? 15.0 * (i % 24) : 0;
            d.scaleX = d.scaleY = (i % 5 == 0) ? 1.2 : 1;
            // 7 leaves 1 when divided by 6, so this equals i % 6 and each frame keeps one tint.
            d.tint = kTints[(i * 7) % 6];
            d.opacity = (i % 9 == 0) ? 0.6 : 1;
            c.drawSprite(d);
        }
    }

    Colour mainColour(int i) const { return kTints[i % 6]; }
    Colour outlineColour(int i) const { return i % 2 ? kBlack : Colour{40, 20, 80}; }
    // 53 shares no factor with 600, nor 29 with 920, so none of the 300 texts repeats another's x
    // or y. Text 12 lands at x 20 + 636 % 600 = 56 and y 10 + 348 = 358.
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
        // Font, alignment, radius and colours repeat with periods that divide 60, so a string
        // always returns with the same style: texts 7 and 67 both use font 3, radius 2 and tint 1.
        // A frame thus has 60 different outlined texts, which holds only while kDistinctTexts is a
        // multiple of 12.
        for (int i = 0; i < kTexts; ++i) {
            c.setFont(i % 4);
            c.setHAlign(static_cast<HAlign>(i % 3));
            c.drawOutlinedText(scene.textX(i), scene.textY(i), 1 + i % 2,
                               scene.texts[static_cast<size_t>(i % kDistinctTexts)],
                               scene.mainColour(i), scene.outlineColour(i));
        }
        // Using a pixel of the finished picture keeps the drawing from being optimised away.
        benchmark::DoNotOptimize(scene.offscreen->pixel(320, 480));
    }
}
BENCHMARK(BM_FrameSpritesAndOutlinedTexts)->Unit(benchmark::kMillisecond);

// A busy board drawn by the game through its draw layers into the software renderer: the
// background, 90 pieces clipped to the board with a lit group of 30 glowing, the HUD, 40
// removed pieces popping and 80 floating scores.
void BM_BusyBoardThroughTheDrawLayers(benchmark::State& state) {
    testing::TestGame game;
    menus::registerTypes(game.types);
    SceneDefinition scene;
    scene.name = "Bench";
    scene.background = "Qspr_fondoTablero";
    std::string error;
    std::string board =
        "objects\n  QparametrosIniciales 0 0\n  QpanelPuntos 16 12\n"
        "  QbarraPuntos 76 124\n  QpanelExplosiones 228 12\ncells 0 192\n";
    // Nine rows of ten cells make the 90 pieces, from y 192 down to 768.
    for (int r = 0; r < 9; ++r) board += "  oooooooooo\n";
    board += "  ##########\n";
    if (!menus::parseBoardFile(board, "bench.board", game.types, scene, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game.scenes.add(std::move(scene));
    game.start("Bench");
    auto offscreen = createOffscreenCanvas(AssetPaths{VORLEN_BENCH_ASSET_DIR}, game.sprites, error);
    if (!offscreen) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Counts pieces only, since other kinds return before the increment. The first 30 become the
    // lit group. `n` has already advanced when the colour is computed, so the next piece gets 1 +
    // 31 % 5 = 2, and no unlit piece gets colour 0.
    int n = 0;
    game.rt->forEach<core::Qgema>([&](core::Qgema& g) {
        if (g.tipo != core::PieceKind::Piece) return;
        const bool lit = n++ < 30;
        g.color = lit ? 0 : 1 + n % 5;
        g.showFrame(g.color);
        if (lit) {
            // The lit state is written straight into the gem, with no tap or update to bring it
            // about.
            g.fase = core::Phase::Lit;
            g.seleccionada = true;
            g.opacity = 1;
        }
    });
    // Four rows of ten at cell centres, 64 pixels apart, starting at y 600.
    for (int i = 0; i < 40; ++i)
        match::createParticle(*game.rt, 32 + (i % 10) * 64, 600 + (i / 10) * 64, i % 6);
    for (int i = 0; i < 80; ++i)
        match::createFloatingText(*game.rt, (i % 10) * 64, 200 + (i / 10) * 64,
                                  "+" + std::to_string(10 * (1 + i % 8)), core::kYellow);
    // Only draw() is called, never runFrame(), so no update stage runs between iterations and the
    // particles and floating scores are there in each one.
    for (auto _ : state) {
        game.rt->draw(offscreen->canvas());
        benchmark::DoNotOptimize(offscreen->pixel(320, 480));
    }
}
BENCHMARK(BM_BusyBoardThroughTheDrawLayers)->Unit(benchmark::kMillisecond);

// The same texts drawn the way the outline is defined, (2r + 1)^2 stamps plus the main text.
void BM_OutlinedTextsByStamping(benchmark::State& state) {
    Scene scene;
    if (!scene.open(state)) return;
    Canvas& c = scene.offscreen->canvas();
    for (auto _ : state) {
        c.clear(Colour{30, 30, 60});
        for (int i = 0; i < kTexts; ++i) {
            // Radius 1 takes 9 stamps and radius 2 takes 25, so with 150 texts of each, plus 300
            // main texts, a frame makes 5400 drawText calls. No gems are drawn here, unlike in the
            // outlined text benchmark.
            const int r = 1 + i % 2;
            const std::string& text = scene.texts[static_cast<size_t>(i % kDistinctTexts)];
            c.setFont(i % 4);
            c.setHAlign(static_cast<HAlign>(i % 3));
            c.setColour(scene.outlineColour(i));
            for (int dx = -r; dx <= r; ++dx)
                for (int dy = -r; dy <= r; ++dy)
                    c.drawText(scene.textX(i) + dx, scene.textY(i) + dy, text);
            // The main text must come after the stamps, which would otherwise cover it.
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
    // Counting up from 100000 keeps the strings at six digits for the first 900000 draws, so their
    // lengths do not vary. Each run of the function restarts the count, but with a new canvas.
    long n = 0;
    // Every text is new, so each draw composes (and, past the cap, evicts) one entry.
    for (auto _ : state)
        c.drawOutlinedText(100, 100, radius, std::to_string(100000 + n++), kWhite, kBlack);
}
// Four runs, radius 1 or 2 with font 0 or 2. The order of the lists must match range(0) and
// range(1) above.
BENCHMARK(BM_ComposeOutlinedEntry)
    ->ArgsProduct({{1, 2}, {0, 2}})
    ->ArgNames({"radius", "font"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlen::platform
