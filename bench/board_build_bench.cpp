// Building a board scene: every piece is pushed up off the pieces already there as it is made.
// The board files' grids stop at 15 rows, the scene's height; scenes made in code have no such
// bound, so the taller boards show how the building grows with the number of pieces (the
// figure per piece should stay flat).

#include <benchmark/benchmark.h>

#include "core/cell_index.hpp"
#include "menus/game_setup.hpp"
#include "test_game.hpp"

namespace {

using namespace vorlen;

// Ten columns of `rows` gems over a row of floor cells, made bottom row first as a board file's
// grid is.
platform::SceneDefinition tallBoard(int rows) {
    platform::SceneDefinition scene;
    scene.name = "Alto";
    auto add = [&](const char* type, double x, double y) {
        platform::PlacedObject p;
        p.type = type;
        p.x = x;
        p.y = y;
        scene.objects.push_back(std::move(p));
    };
    add("QparametrosIniciales", 0, 0);
    for (int c = 0; c < 10; ++c) add("Qsuelo", c * 64.0, rows * 64.0);
    for (int r = rows - 1; r >= 0; --r)
        for (int c = 0; c < 10; ++c) add("Qgema", c * 64.0, r * 64.0);
    return scene;
}

void BM_BuildBoardOfRows(benchmark::State& s) {
    const int rows = static_cast<int>(s.range(0));
    testing::TestGame game;
    menus::registerTypes(game.types);
    game.scenes.add(tallBoard(rows));
    for (auto _ : s) {
        game.start("Alto");
        benchmark::DoNotOptimize(core::pieceCount(*game.rt));
        // Only the building counts: the scene's end, which gives every piece's memory back,
        // is left out of the figure.
        s.PauseTiming();
        game.rt.reset();
        s.ResumeTiming();
    }
    const double pieces = 10.0 * (rows + 1);
    s.counters["pieces"] = pieces;
    s.counters["us_per_piece"] = benchmark::Counter(
        pieces * static_cast<double>(s.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
// 15 rows: the tallest board file; then ten and a hundred times as many.
BENCHMARK(BM_BuildBoardOfRows)->Arg(15)->Arg(150)->Arg(1500)->Unit(benchmark::kMillisecond);

}  // namespace
