// Stones sink through the floor and pay 150 as they leave; counter-bombs go after their turns.

#include <gtest/gtest.h>

#include "board_game.hpp"
#include "core/cell_index.hpp"
#include "match/texto_flotante.hpp"
#include "pieces/explota_contador.hpp"
#include "pieces/piedra.hpp"

namespace vorlen::testing {
namespace {

// The first row lies at y 576, the height each caller also gives gridY; the other rows follow
// downwards.
std::string board(const std::vector<std::string>& rows) {
    std::string text = "objects\n  QparametrosIniciales 0 0\ncells 0 576\n";
    for (const auto& r : rows) text += "  " + r + "\n";
    return text;
}

TEST(Stone, FallsThroughTheFloorAndPaysAsItLeaves) {
    BoardGame game;
    game.gridY = 576;
    game.load(board({"So", "oo", "##"}));
    // With its reward off the removed gem pays nothing, so the 150 checked below comes from the
    // stone alone.
    game.at(0, 1)->recompensa = false;
    game.at(0, 1)->remove();  // the stone now hangs over a hole
    game.steps(8);
    EXPECT_FALSE(game.rt->exists<pieces::Qpiedra>());
    EXPECT_EQ(game.state.puntos, 150);
    bool text = false;
    for (auto* t : game.rt->all<match::textoFlotante>()) text = text || t->texto == "+150";
    EXPECT_TRUE(text);
    // The floor cell it passed is still there.
    EXPECT_NE(game.at(0, 2), nullptr);
}

TEST(Stone, RestsOnAFloorCellItWasPlacedOn) {
    BoardGame game;
    game.gridY = 576;
    game.load(board({"So", "##"}));
    game.steps(5);
    ASSERT_TRUE(game.rt->exists<pieces::Qpiedra>());
    EXPECT_EQ(game.rt->first<pieces::Qpiedra>()->y, 576);
}

TEST(CounterBomb, GoesWhenTheTurnReachesItsDeadline) {
    BoardGame game;
    game.gridY = 576;
    game.load("objects\n  QparametrosIniciales 0 0\ncells 0 576\n  key T QexplotaContador contadorExplosion=3\n  To\n  ##\n");
    auto* bomb = game.rt->first<pieces::QexplotaContador>();
    ASSERT_NE(bomb, nullptr);
    // The turn is set by hand instead of played: with a deadline of 3 the counter reads 3, 2 and 1
    // on turns 0, 1 and 2.
    for (int turno : {0, 1, 2}) {
        game.state.turno = turno;
        game.step();
        ASSERT_TRUE(bomb->alive()) << turno;
        EXPECT_EQ(bomb->contadorExplosion, 3 - turno);
    }
    game.state.turno = 3;
    game.step();
    EXPECT_FALSE(game.rt->exists<pieces::QexplotaContador>());
    EXPECT_NE(core::piezaEnCelda(*game.rt, 0, -64), nullptr);  // a plain gem above its column
    EXPECT_EQ(game.state.puntos, 0);
}

TEST(CounterBomb, DrawnTimersAreBetweenThreeAndSix) {
    BoardGame game;
    game.load("objects\n  QparametrosIniciales 0 0\ncells 0 192\n  o\n  #\n");
    int seen[7] = {};
    for (int i = 0; i < 600; ++i) {
        auto& b = game.rt->create<pieces::QexplotaContador>(-1000, 10000.0 * i);
        // These stop the test instead of going on, since the value indexes seen next and that
        // array ends at 6.
        ASSERT_GE(b.contadorExplosion, 3);
        ASSERT_LE(b.contadorExplosion, 6);
        seen[static_cast<int>(b.contadorExplosion)]++;
    }
    // A 3 comes up half as often as a 4, as when a uniform draw from 3 to 6 is rounded: 3 catches
    // just 3 to 3.5, which is 0.5 of 3. The margin allows 70 to 130 of the 600.
    EXPECT_NEAR(seen[3] / 600.0, 1.0 / 6, 0.05);
    EXPECT_NEAR(seen[4] / 600.0, 1.0 / 3, 0.06);
}

}  // namespace
}  // namespace vorlen::testing
