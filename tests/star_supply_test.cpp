// Star blocks lose a life to a neighbouring gem removal once a move; supplies sink to their
// exit and pay 1000, and the last one delivered, or one lost, ends the match.

#include <gtest/gtest.h>

#include "board_game.hpp"
#include "match/end_screens.hpp"
#include "pieces/estrella_bloque.hpp"
#include "pieces/suministro.hpp"

namespace vorlen::testing {
namespace {

TEST(StarBlock, NeighbouringRemovalsTakeOneLifeAMove) {
    BoardGame game;
    game.load("objects\n  QparametrosIniciales 0 0\ncells 0 192\n  o%o\n  ###\n");
    auto* block = game.rt->first<pieces::QestrellaBloque>();
    ASSERT_NE(block, nullptr);
    const platform::Handle handle = block->handle();
    EXPECT_EQ(block->vidas, 2);
    EXPECT_EQ(block->frame, 1);
    game.at(0, 0)->remove();
    game.at(2, 0)->remove();  // the second removal of the move finds it not ready
    EXPECT_EQ(block->vidas, 1);
    game.step();
    EXPECT_EQ(block->frame, 0);
    const double afterFirst = game.state.puntos;
    pieces::QEstrellasReset(*game.rt);  // a move closed
    game.rt->create<core::Qgema>(0, 192);
    game.at(0, 0)->remove();
    game.step();
    EXPECT_EQ(game.rt->find(handle), nullptr);  // gone (and its memory given back)
    EXPECT_EQ(game.state.puntos - afterFirst, 10 + 200);  // the gem, then the last life
}

TEST(Supply, ReachingTheExitDeliversIt) {
    BoardGame game;
    game.load(
        "objects\n  QparametrosIniciales 0 0\ncells 0 192\n  U.\n  o.\n  ##\nobjects\n  object76 0 384\n");
    game.state.suministros = 1;
    game.at(0, 1)->recompensa = false;
    game.at(0, 1)->remove();
    game.steps(6);
    EXPECT_FALSE(game.rt->exists<pieces::Qsuministro>());
    EXPECT_EQ(game.state.puntos, 1000);
    EXPECT_FALSE(match::endScreenExists(*game.rt));  // one still to drop
}

TEST(Supply, TheLastDeliveredEndsTheMatch) {
    BoardGame game;
    game.load(
        "objects\n  QparametrosIniciales 0 0\ncells 0 192\n  U.\n  o.\n  ##\nobjects\n  object76 0 384\n");
    game.state.suministros = 0;
    game.at(0, 1)->recompensa = false;
    game.at(0, 1)->remove();
    game.steps(6);
    EXPECT_TRUE(game.rt->exists<match::QfinPartida1>());
}

TEST(Supply, ALostSupplyEndsTheMatchAndLeavesTheScore) {
    BoardGame game;
    game.load("objects\n  QparametrosIniciales 0 0\ncells 0 704\n  U.\n  o.\n  ##\n", "Competicion4");
    game.gridY = 704;
    game.state.suministros = 2;
    game.state.puntos = 300;
    game.at(0, 1)->recompensa = false;
    game.at(0, 1)->remove();
    game.steps(8);
    EXPECT_FALSE(game.rt->exists<pieces::Qsuministro>());
    EXPECT_EQ(game.state.puntos, 300);
    EXPECT_EQ(game.rt->count<match::QfinPartida>(), 1);
    EXPECT_TRUE(game.rt->exists<match::QfinPartida2>());
}

}  // namespace
}  // namespace vorlen::testing
