// A full board of 10 x 12 gems headless: the cost of a frame at rest, and of the frames of a
// detonation of 30 gems with its refill, from the second tap until every piece has landed.

#include <benchmark/benchmark.h>

#include "core/cell_index.hpp"
#include "core/gema.hpp"
#include "menus/board_scenes.hpp"
#include "menus/game_setup.hpp"
#include "test_game.hpp"

namespace {

using namespace vorlen;

// The numbers after `cells` are the grid's origin: the twelve gem rows start at y 128 and, at 64
// pixels a cell, end at 896, where the row of # follows. The constructor, the taps and the settled
// test repeat 128 as a literal, so all must change together.
const char* const kFullBoard = R"(
objects
  QparametrosIniciales 0 0
  QpanelPuntos 16 12
  QbarraPuntos 76 124
  QpanelExplosiones 228 12 explosiones=1000
cells 0 128
  oooooooooo
  oooooooooo
  oooooooooo
  oooooooooo
  oooooooooo
  oooooooooo
  oooooooooo
  oooooooooo
  oooooooooo
  oooooooooo
  oooooooooo
  oooooooooo
  ##########
)";

struct Board {
    testing::TestGame game;
    Board() {
        menus::registerTypes(game.types);
        platform::SceneDefinition scene;
        scene.name = "Bench";
        std::string error;
        menus::parseBoardFile(kFullBoard, "bench.board", game.types, scene, error);
        game.scenes.add(std::move(scene));
        game.start("Bench");
        game.state.pausa = 0;
        // The top three rows one colour (30 gems); the rest in a pattern without pairs.
        game.rt->forEach<core::Qgema>([](core::Qgema& g) {
            if (g.tipo != core::PieceKind::Piece) return;
            // Side neighbours differ by one in c + r, so they never match: column 4, row 3 gets 1
            // + 7 % 5 = 3 and column 5 gets 4. Colour 0 stays reserved for the top group.
            const int c = static_cast<int>(g.x / 64), r = static_cast<int>((g.y - 128) / 64);
            g.color = r < 3 ? 0 : 1 + (c + r) % 5;
        });
    }
    void tap(double x, double y) {
        using E = platform::InputEvent;
        // Events carry the number of the frame that is about to run. Press and release go into
        // consecutive frames, so one tap advances the game by two.
        const long f = game.rt->frameNumber() + 1;
        frame({E{f, E::Down, x, y, 0, platform::Key::Back}});
        frame({E{f + 1, E::Up, x, y, 0, platform::Key::Back}});
    }
    void frame(const std::vector<platform::InputEvent>& events = {}) {
        platform::NullCanvas canvas;
        game.rt->runFrame(events, canvas);
    }
};

void BM_FullBoardFrameAtRest(benchmark::State& s) {
    Board board;
    // Thirty untimed frames let the board come to rest before measuring.
    for (int i = 0; i < 30; ++i) board.frame();
    for (auto _ : s) board.frame();
    s.counters["fps"] = benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullBoardFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_FullBoardDetonationOf30(benchmark::State& s) {
    long frames = 0;
    for (auto _ : s) {
        s.PauseTiming();
        auto board = std::make_unique<Board>();
        // The centre of the top left cell, inside the group of 30. This first tap and the twelve
        // frames after it stay outside the timing.
        board->tap(32, 128 + 32);
        for (int i = 0; i < 12; ++i) board->frame();
        s.ResumeTiming();
        board->tap(32, 128 + 32);
        // The two frames that the second tap has just run.
        int played = 2;
        // Until the detonation is done and every new piece has come down and landed.
        auto settled = [&] {
            // A y below 128 means a gem is still above the top row.
            bool above = false;
            board->game.rt->forEach<core::Qgema>([&](core::Qgema& g) { above = above || g.y < 128; });
            return !above && !core::QexisteGemaDestruyendo(*board->game.rt) &&
                   !core::QexisteGemaCayendo(*board->game.rt);
        };
        // The cap ends the iteration at 300 frames even if the board never settles.
        while (played < 300 && !settled()) {
            board->frame();
            ++played;
        }
        frames += played;
        // Tearing the board down is not timed, but the timer must run again before the iteration
        // ends.
        s.PauseTiming();
        board.reset();
        s.ResumeTiming();
    }
    s.counters["frames"] = static_cast<double>(frames) / static_cast<double>(s.iterations());
    // Rate and invert together give seconds per frame: 12000 frames in 0.6 s are 20000 per second,
    // so 0.00005 s, printed as 50u.
    s.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(frames),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                    benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FullBoardDetonationOf30)->Unit(benchmark::kMillisecond);

}  // namespace
