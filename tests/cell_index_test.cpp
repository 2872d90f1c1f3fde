// The cell index gives the same answers as a scan of the piece family: on boards in play,
// above the scene's top edge, and where two pieces stand on one cell.

#include <gtest/gtest.h>

#include "board_game.hpp"
#include "core/cell_index.hpp"

namespace vorlen::testing {
namespace {

const char* const kFullBoard = R"(
objects
  QparametrosIniciales 0 0
  QcontadorSeleccion 0 0
cells 0 192
  oooooooooo
  oooooooooo
  oooooooooo
  oooooooooo
  oooooooooo
  oooooooooo
  ##########
)";

void expectIndexMatchesScan(BoardGame& game, const std::string& when) {
    for (double y = -320; y <= 832; y += 64)
        for (double x = -64; x <= 640; x += 64)
            ASSERT_EQ(core::piezaEnCelda(*game.rt, x, y), core::piezaEnCeldaByScan(*game.rt, x, y))
                << when << " at " << x << "," << y;
}

TEST(CellIndex, AnswersAsTheScanWhileBoardsPlay) {
    for (unsigned seed : {1u, 2u, 3u}) {
        BoardGame game;
        game.random = platform::Random(seed);
        game.load(kFullBoard);
        game.state.pausa = 0;
        game.state.maxColores = 2;
        platform::Random taps(seed * 77);
        for (int f = 0; f < 240; ++f) {
            if (f % 4 == 0)
                game.tapCell(taps.integer(0, 9), taps.integer(0, 5));
            else
                game.step();
            expectIndexMatchesScan(game, "seed " + std::to_string(seed) + " frame " + std::to_string(f));
        }
        EXPECT_GT(game.state.turno, 0) << "the random taps should have played some moves";
    }
}

TEST(CellIndex, TwoPiecesOnOneCellGiveTheFirstCreated) {
    BoardGame game;
    game.load(kFullBoard);
    core::Qgema* first = game.at(2, 6);  // a floor cell
    ASSERT_NE(first, nullptr);
    // A floor cell skips the upward push, so it can stand where another piece stands.
    auto& second = game.rt->create<core::Qsuelo>(first->x, first->y);
    EXPECT_EQ(core::piezaEnCelda(*game.rt, first->x, first->y), first);
    first->remove();
    EXPECT_EQ(core::piezaEnCelda(*game.rt, second.x, second.y), &second);
    expectIndexMatchesScan(game, "after removal");
}

// Where the upward push must leave a new piece created at (x, y): the first cell at or above
// it whose cell, shrunk by 2 px on every side, no live piece's box overlaps.
double pushedY(platform::Runtime& rt, double x, double y) {
    for (;; y -= 64) {
        bool taken = false;
        rt.forEach<core::Qgema>([&](core::Qgema& p) {
            platform::Box b;
            if (p.box(b) && b.left < x + 62 && b.right > x + 2 && b.top < y + 62 && b.bottom > y + 2)
                taken = true;
        });
        if (!taken) return y;
    }
}

// New pieces created anywhere over a board in play land where the boxes say: on the cells of
// the board, and after a piece placed between cells, whose box covers parts of four cells.
TEST(CellIndex, TheUpwardPushLeavesEachPieceWhereTheBoxesSay) {
    for (const bool betweenCells : {false, true}) {
        BoardGame game;
        game.load(kFullBoard);
        game.state.pausa = 0;
        if (betweenCells) {
            platform::Object& grenade = *game.rt->create("Qgranada", 70, 100);
            EXPECT_EQ(grenade.y, 100);
            // The gems under its box are pushed up past it, to the cell above its top edge.
            EXPECT_EQ(game.rt->create("Qgema", 64, 128)->y, 0);
            EXPECT_EQ(game.rt->create("Qgema", 128, 128)->y, 0);
            EXPECT_EQ(game.rt->create("Qgema", 192, 128)->y, 128);
        }
        platform::Random where(betweenCells ? 9 : 4);
        for (int i = 0; i < 300; ++i) {
            const double x = 64.0 * where.integer(0, 9), y = 64.0 * where.integer(-3, 11);
            const double expected = pushedY(*game.rt, x, y);
            const char* type = i % 5 == 0 ? "Qpiedra" : "Qgema";
            EXPECT_EQ(game.rt->create(type, x, y)->y, expected) << type << " made at " << x << "," << y;
            if (i % 3 == 0) game.step();
        }
        expectIndexMatchesScan(game, betweenCells ? "with a piece between cells" : "on the cells");
    }
}

}  // namespace
}  // namespace vorlen::testing
