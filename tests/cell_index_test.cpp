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

}  // namespace
}  // namespace vorlen::testing
