// The match core on tiny boards: the light and the detonation and their timing, falling and
// hanging, scoring and the refill decision, the close of a move and the ends of a match.

#include <gtest/gtest.h>

#include "board_game.hpp"
#include "core/cell_index.hpp"
#include "core/parametros.hpp"
#include "match/end_screens.hpp"
#include "match/felicitacion_jugada.hpp"
#include "match/mode_panels.hpp"
#include "pieces/estrella_bloque.hpp"
#include "pieces/explota_contador.hpp"
#include "pieces/granada.hpp"
#include "pieces/piedra.hpp"
#include "pieces/suministro.hpp"

namespace vorlen::testing {
namespace {

using core::Qgema;

// Two rows of gems over a floor, with the controller and the selection counter.
const char* const kTwoRows = R"(
objects
  QparametrosIniciales 0 0
  QcontadorSeleccion 0 0
cells 0 192
  oooooo
  oooooo
  ######
)";

class MatchCore : public ::testing::Test {
protected:
    BoardGame game;
    // A row of four gems of colour 0 on top; nothing else touches its own colour.
    void lineOfFour() {
        game.load(kTwoRows);
        game.paint({"000012", "345345"});
        game.state.pausa = 0;
    }
};

TEST_F(MatchCore, TheLightSpreadsAtLeastOneRingAFrame) {
    lineOfFour();
    game.tapCell(3, 0);  // the far end: the light runs against the update order
    const long t = game.rt->frameNumber();
    EXPECT_EQ(game.at(3, 0)->fase, core::Phase::Lit);
    EXPECT_EQ(game.state.seleccionadas, 1);  // the counter on the tapped gem
    EXPECT_EQ(game.cues(core::kCueStart), 1);
    for (int k = 1; k <= 3; ++k) {
        game.step();
        ASSERT_EQ(game.rt->frameNumber(), t + k);
        for (int d = 0; d <= k; ++d) EXPECT_EQ(game.at(3 - d, 0)->fase, core::Phase::Lit) << d;
    }
    EXPECT_EQ(game.state.seleccionadas, 4);
    EXPECT_EQ(game.at(4, 0)->fase, core::Phase::Idle);  // colour 1 stays out
    EXPECT_EQ(game.at(3, 1)->fase, core::Phase::Idle);
    EXPECT_DOUBLE_EQ(game.at(0, 0)->opacity, 1);
    EXPECT_DOUBLE_EQ(game.at(4, 0)->opacity, core::kIdleOpacity);
}

TEST_F(MatchCore, ASecondTapDetonatesRingByRingAndPiecesAboveHang) {
    lineOfFour();
    game.state.explosiones = 5;
    game.tapCell(3, 0);
    game.steps(4);
    game.tapCell(3, 0);
    const long T = game.rt->frameNumber();
    EXPECT_EQ(game.state.explosiones, 4);
    EXPECT_EQ(game.at(3, 0)->fase, core::Phase::ToRemove);
    // Gems reach state 3 one ring a frame and go one frame later: one removal every frame.
    int removed = 0;
    for (int k = 1; k <= 4; ++k) {
        game.step();
        const int gone = 4 - [&] {
            int left = 0;
            for (int c = 0; c < 4; ++c) left += game.at(c, 0) && game.at(c, 0)->color == 0 ? 1 : 0;
            return left;
        }();
        EXPECT_EQ(gone, removed + 1) << "frame T+" << k;
        removed = gone;
        if (k < 4) {
            // The refills wait above the board while gems are still to be removed.
            EXPECT_TRUE(core::QexisteGemaDestruyendo(*game.rt));
            EXPECT_EQ(core::piezaEnCelda(*game.rt, 3 * 64, 0), nullptr);
            EXPECT_NE(core::piezaEnCelda(*game.rt, 3 * 64, -64), nullptr);
        }
    }
    EXPECT_EQ(game.rt->frameNumber(), T + 4);
    EXPECT_EQ(game.state.numDestruidas, 4);
    EXPECT_EQ(game.state.puntos, 10 + 10 + 10 + 20);
    EXPECT_EQ(game.state.seleccionadas, 0);  // the counter went at the first removal
    EXPECT_EQ(game.cues(core::kCueGemRemoved), 4);
    EXPECT_EQ(game.state.explosiones, 4);  // one move for the whole group
}

TEST_F(MatchCore, AMoveClosesOnceTheCountHasCaughtUp) {
    lineOfFour();
    game.state.explosiones = 5;
    game.tapCell(3, 0);
    game.steps(4);
    game.tapCell(3, 0);
    game.steps(5);
    EXPECT_EQ(game.state.turno, 0);  // still counting
    game.step();
    EXPECT_EQ(game.state.turno, 1);
    EXPECT_EQ(game.state.totalDestruidas, 4);
    EXPECT_EQ(game.state.totalCombos4, 1);
    EXPECT_EQ(game.state.totalCombos6 + game.state.totalCombos8, 0);
    EXPECT_EQ(game.state.numDestruidas, 0);
    EXPECT_EQ(game.state.comprobacion, 1);
    EXPECT_EQ(game.rt->first<core::QparametrosIniciales>()->destruidas, 0);
    EXPECT_FALSE(game.rt->exists<match::QfelicitacionJugada>());
    EXPECT_FALSE(match::endScreenExists(*game.rt));
    // Once the refills have landed the groups-left check runs.
    game.steps(12);
    EXPECT_EQ(game.state.comprobacion, 0);
    EXPECT_FALSE(core::QexisteGemaCayendo(*game.rt));
}

TEST_F(MatchCore, TapsThatDoNothing) {
    lineOfFour();
    game.paint({"000012", "345345"});
    // Paused: neither an idle gem nor a lit one answers.
    game.state.pausa = 1;
    game.tapCell(0, 0);
    game.step();
    EXPECT_EQ(game.countFase(core::Phase::Lit), 0);
    game.state.pausa = 0;
    // A gem whose only same-colour neighbour is diagonal: row 1 has 3 at column 0, row 0 a 3
    // nowhere next to it.
    game.paint({"300012", "034345"});
    game.tapCell(0, 0);
    EXPECT_EQ(game.countFase(core::Phase::Lit), 0);
    EXPECT_EQ(game.cues(core::kCueStart), 0);
    game.step();
    // A floor cell never answers.
    game.tapAt(32, 192 + 2 * 64 + 32);
    EXPECT_EQ(game.countFase(core::Phase::Lit), 0);
}

TEST_F(MatchCore, AFirstTapWaitsForFallingPiecesButASecondTapDoesNot) {
    lineOfFour();
    game.tapCell(1, 0);
    game.steps(3);
    ASSERT_EQ(game.countFase(core::Phase::Lit), 4);
    // A piece that is falling somewhere on the board.
    core::Qgema* faller = game.at(5, 1);
    faller->caer = true;
    game.tapCell(4, 0);  // a first tap elsewhere: refused while something falls
    EXPECT_FALSE(game.at(4, 0)->seleccionada);
    EXPECT_EQ(game.countFase(core::Phase::Lit), 4);
    faller->caer = true;
    game.tapCell(2, 0);  // a second tap on the lit group: honoured
    EXPECT_EQ(game.at(2, 0)->fase, core::Phase::ToRemove);
}

TEST_F(MatchCore, ASelectedGemNotYetLitIgnoresASecondTap) {
    lineOfFour();
    game.state.explosiones = 3;
    game.tapCell(3, 0);
    // Column 2 is selected by the light step of column 3 but lights only in the next frame,
    // after the taps of that frame have been handled.
    ASSERT_TRUE(game.at(2, 0)->seleccionada);
    ASSERT_EQ(game.at(2, 0)->fase, core::Phase::Idle);
    game.tapCell(2, 0);
    EXPECT_EQ(game.state.explosiones, 3);
    EXPECT_EQ(game.at(2, 0)->fase, core::Phase::Lit);
    game.tapCell(2, 0);
    EXPECT_EQ(game.state.explosiones, 2);
    EXPECT_EQ(game.at(2, 0)->fase, core::Phase::ToRemove);
}

}  // namespace
}  // namespace vorlen::testing
