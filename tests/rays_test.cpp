// Ray launchers count time or moves spent and fire death rays that remove without reward.

#include <gtest/gtest.h>

#include "board_game.hpp"
#include "match/mode_panels.hpp"
#include "pieces/estrella_bloque.hpp"
#include "pieces/explota_contador.hpp"
#include "pieces/suministro.hpp"
#include "tools/ray_launchers.hpp"

namespace vorlen::testing {
namespace {

// Checks when the two launchers fire and what a ray takes off the board. Each test loads this
// small board, creates a launcher or a ray directly and advances the game update by update, then
// reads the launcher's tiempo, the recorded cues and the pieces that are left. The timed launcher
// is driven by updates alone, the other by drops in state.explosiones.
const char* const kBoard =
    "objects\n  QparametrosIniciales 0 0\ncells 0 192\n  o%BUoooooo\n  oooooooooo\n  ##########\n";

TEST(RayLauncher, TheTimedOneFiresInIts652ndUpdateEvenWhilePaused) {
    BoardGame game;
    game.load(kBoard);
    game.state.pausa = 1;
    auto& launcher = game.rt->create<tools::QlanzaRayos>(-300, 0);  // aimed away from the board
    // After update 651 tiempo is 0 and there is still no ray; update 652 makes it, and the
    // restarted count of 30 is read after update 653.
    game.steps(651);
    EXPECT_FALSE(game.rt->exists<tools::QrayoMuerte>());
    EXPECT_EQ(launcher.tiempo, 0);
    game.step();
    EXPECT_TRUE(game.rt->exists<tools::QrayoMuerte>());
    EXPECT_EQ(game.cues(core::kCueDeathRay), 1);
    game.step();
    EXPECT_EQ(launcher.tiempo, 30);
}

TEST(RayLauncher, APercentageBoardAt30ShutsItDown) {
    for (int porcentaje : {30, 31}) {
        BoardGame game;
        game.load(kBoard);
        game.rt->create<match::QpanelPorcentaje>(228, 12);
        game.state.porcentaje = porcentaje;
        auto& launcher = game.rt->create<tools::QlanzaRayos>(-300, 0);
        // 700 updates run past the 652nd, so silence at 30 means the launcher is stopped and not
        // merely still waiting.
        game.steps(700);
        if (porcentaje <= 30) {
            EXPECT_EQ(launcher.tiempo, 0);
            EXPECT_EQ(game.cues(core::kCueDeathRay), 0);
        } else {
            EXPECT_EQ(game.cues(core::kCueDeathRay), 1);
        }
    }
}

TEST(RayLauncher, TheMoveCountingOneCountsMovesSpent) {
    BoardGame game;
    game.load(kBoard);
    game.state.explosiones = 10000;
    auto& launcher = game.rt->create<tools::QlanzaRayosExplo>(-300, 0);
    for (int move = 1; move <= 19; ++move) {
        // One update follows each move, so the launcher meets every drop separately; 19 drops
        // leave 1.
        game.state.explosiones -= 1;
        game.step();
    }
    EXPECT_EQ(launcher.tiempo, 1);
    game.state.explosiones += 4;  // a survivor bonus gives moves back: the count stays
    game.step();
    EXPECT_EQ(launcher.tiempo, 1);
    game.state.explosiones -= 1;
    game.step();
    EXPECT_EQ(game.cues(core::kCueDeathRay), 1);
    // The count is back at 20 in the same update as the shot.
    EXPECT_EQ(launcher.tiempo, 20);
}

TEST(DeathRay, RemovesWithoutRewardAndSparesSuppliesAndCounterBombs) {
    BoardGame game;
    game.load(kBoard);
    // A ray along the top row from its left edge.
    auto& ray = game.rt->create<tools::QrayoMuerte>(0, 224);
    (void)ray;
    game.step();
    EXPECT_EQ(game.state.puntos, 0);
    EXPECT_EQ(game.state.numDestruidas, 0);
    EXPECT_FALSE(game.rt->exists<pieces::QestrellaBloque>());  // a two-life block goes whole
    EXPECT_TRUE(game.rt->exists<pieces::QexplotaContador>());
    EXPECT_TRUE(game.rt->exists<pieces::Qsuministro>());
    // Seven is the number of o cells in the top row, one at its left end and six at its right.
    EXPECT_EQ(game.cues(core::kCueGemRemoved), 7);
    for (int c = 0; c < 10; ++c) EXPECT_NE(game.at(c, 2), nullptr);  // floor untouched
}

}  // namespace
}  // namespace vorlen::testing
