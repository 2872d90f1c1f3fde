// The challenge ramp by score band, the boards it leaves alone, its call at the close of a move,
// and the fifth competition's rule object limiteSurvivorC5.

#include <gtest/gtest.h>

#include <string>

#include "board_game.hpp"
#include "match/challenge_ramp.hpp"
#include "match/limite_survivor.hpp"
#include "match/tutorial.hpp"

namespace vorlen::testing {
namespace {

struct Ajustes {
    int maxColores;
    bool caenPiedras;
    int divisorPiedras, chancePiedra;
};

// A challenge board's start values.
constexpr Ajustes kStartSettings{2, false, 2, 2};

class ChallengeRamp : public ::testing::Test {
protected:
    TestGame game;

    // A scene of that name with nothing in it: the ramp needs only the name and the state.
    void enEscena(const std::string& name, Ajustes a = kStartSettings) {
        game.scene(name);
        game.start(name);
        game.state.maxColores = a.maxColores;
        game.state.caenPiedras = a.caenPiedras;
        game.state.divisorPiedras = a.divisorPiedras;
        game.state.chancePiedra = a.chancePiedra;
    }
    Ajustes ajustes() const {
        return {game.state.maxColores, game.state.caenPiedras, game.state.divisorPiedras,
                game.state.chancePiedra};
    }
};

TEST_F(ChallengeRamp, EachBandSetsItsValues) {
    const struct {
        int puntos;
        Ajustes esperado;
    } cases[] = {
        {0, kStartSettings},
        {4000, kStartSettings},  // a band starts above its lower bound
        {4001, {3, 0, 2, 2}},
        {4010, {3, 0, 2, 2}},
        {8000, {3, 0, 2, 2}},
        {8010, {4, 0, 2, 2}},
        {12010, {5, 0, 2, 2}},
        {16000, {5, 0, 2, 2}},
        {16010, {2, 1, 5, 11}},  // stones only, back to three colours
        {20010, {3, 1, 5, 11}},
        {24010, {4, 1, 5, 11}},
        {28010, {5, 1, 5, 11}},
        {30000, {5, 1, 5, 11}},
        {30010, {2, 1, 4, 2}},  // counter-bombs 80 %
        {34010, {3, 1, 4, 2}},
        {38010, {4, 1, 4, 2}},
        {40010, {5, 1, 4, 2}},
        {41010, {3, 1, 2, 15}},  // star blocks only
        {44000, {3, 1, 2, 15}},
        {44010, {4, 1, 2, 5}},  // counter-bombs and stones half and half, not star blocks
        {46000, {4, 1, 2, 5}},
        {48000, {4, 1, 2, 5}},
        {48010, {5, 1, 5, 2}},
        {52010, {3, 1, 3, 15}},
        {56010, {4, 1, 3, 15}},
        {60010, {5, 1, 3, 6}},
        {70010, {5, 1, 2, 6}},
        {80000, {5, 1, 2, 6}},
        {80010, {5, 1, 3, 11}},
        {100000, {5, 1, 3, 11}},  // stones only, for ever after
    };
    for (const auto& c : cases) {
        TestGame fresh;
        fresh.scene("Desafio3");
        fresh.start("Desafio3");
        fresh.state.maxColores = kStartSettings.maxColores;
        fresh.state.caenPiedras = kStartSettings.caenPiedras;
        fresh.state.divisorPiedras = kStartSettings.divisorPiedras;
        fresh.state.chancePiedra = kStartSettings.chancePiedra;
        fresh.state.puntos = c.puntos;
        match::dificultadDesafio(*fresh.rt);
        EXPECT_EQ(fresh.state.maxColores, c.esperado.maxColores) << c.puntos;
        EXPECT_EQ(fresh.state.caenPiedras, c.esperado.caenPiedras) << c.puntos;
        EXPECT_EQ(fresh.state.divisorPiedras, c.esperado.divisorPiedras) << c.puntos;
        EXPECT_EQ(fresh.state.chancePiedra, c.esperado.chancePiedra) << c.puntos;
    }
}

TEST_F(ChallengeRamp, LowBandsKeepTheObstaclesTheBoardHad) {
    // Below 16000 the ramp names only the colours.
    enEscena("Desafio1", {2, 1, 3, 8});
    game.state.puntos = 9000;
    match::dificultadDesafio(*game.rt);
    const Ajustes a = ajustes();
    EXPECT_EQ(a.maxColores, 4);
    EXPECT_TRUE(a.caenPiedras);
    EXPECT_EQ(a.divisorPiedras, 3);
    EXPECT_EQ(a.chancePiedra, 8);
}

// The score is whole (a booster's points are rounded as they are paid), so nothing lies
// between a bound and the first score above it.
TEST_F(ChallengeRamp, AScoreOnABoundStaysBelowItAndOnePointMoreIsAbove) {
    enEscena("Desafio2");
    game.state.puntos = 4000;
    match::dificultadDesafio(*game.rt);
    EXPECT_EQ(game.state.maxColores, 2);
    game.state.puntos = 4001;
    match::dificultadDesafio(*game.rt);
    EXPECT_EQ(game.state.maxColores, 3);
}

TEST_F(ChallengeRamp, DoesNothingOutsideChallengeBoards) {
    for (const char* scene : {"Nivel9", "Competicion5", "Prueba", "desafio1"}) {
        TestGame fresh;
        fresh.scene(scene);
        fresh.start(scene);
        fresh.state.maxColores = 4;
        fresh.state.caenPiedras = false;
        fresh.state.divisorPiedras = 4;
        fresh.state.chancePiedra = -1;
        fresh.state.puntos = 100000;
        match::dificultadDesafio(*fresh.rt);
        EXPECT_EQ(fresh.state.maxColores, 4) << scene;
        EXPECT_FALSE(fresh.state.caenPiedras) << scene;
        EXPECT_EQ(fresh.state.divisorPiedras, 4) << scene;
        EXPECT_EQ(fresh.state.chancePiedra, -1) << scene;
    }
}

TEST_F(ChallengeRamp, AnyNameContainingDesafioCounts) {
    enEscena("MiDesafio9");
    game.state.puntos = 100000;
    match::dificultadDesafio(*game.rt);
    EXPECT_EQ(game.state.maxColores, 5);
}

// Through the game: the close of a move on a challenge board raises the colours, and the gems
// already on the board keep theirs.
TEST_F(ChallengeRamp, CloseOfAMoveOnAChallengeBoardRaisesTheColours) {
    BoardGame board;
    board.load("objects\n  QparametrosIniciales 0 0\n  QcontadorSeleccion 0 0\n"
               "cells 0 192\n  oooooooooo\n  oooooooooo\n  ##########\n",
               "Desafio4");
    board.state.pausa = false;
    ASSERT_EQ(board.state.maxColores, 2);
    board.paint({"0001212121", "2121212121"});
    board.state.puntos = 3980;  // the three gems bring it to 4010
    board.tapCell(0, 0);
    board.steps(12);
    board.tapCell(0, 0);
    for (int i = 0; i < 60 && board.state.turno == 0; ++i) board.step();
    ASSERT_EQ(board.state.turno, 1);
    EXPECT_EQ(board.state.puntos, 4010);
    EXPECT_EQ(board.state.maxColores, 3);
    EXPECT_EQ(board.at(9, 1)->color, 1);
    EXPECT_EQ(board.at(8, 1)->color, 2);
}

// limiteSurvivorC5 on a board like the fifth competition's: four colour indices, counter-bombs
// at every fourth removal.
class LimiteSurvivor : public ::testing::Test {
protected:
    BoardGame board;
    void SetUp() override {
        board.load("objects\n  QparametrosIniciales 0 0\n"
                   "cells 0 192\n  oooooooooo\n  ##########\n"
                   "objects\n  limiteSurvivorC5 0 0\n");
        board.state.maxColores = 4;
        board.state.caenPiedras = true;
        board.state.divisorPiedras = 4;
        board.state.chancePiedra = -1;
    }
};

TEST_F(LimiteSurvivor, ScoreBringsASixthColourThenDenserCounterBombs) {
    const struct {
        int puntos;
        int maxColores, divisorPiedras;
    } cases[] = {
        {0, 4, 4},      {2000, 4, 4},    {2010, 5, 4},
        {4000, 5, 4},   {4010, 5, 2},    {9000, 5, 2},
    };
    for (const auto& c : cases) {
        board.state.puntos = c.puntos;
        board.step();
        EXPECT_EQ(board.state.maxColores, c.maxColores) << c.puntos;
        EXPECT_EQ(board.state.divisorPiedras, c.divisorPiedras) << c.puntos;
        EXPECT_EQ(board.state.chancePiedra, -1) << c.puntos;
        EXPECT_TRUE(board.state.caenPiedras) << c.puntos;
    }
}

TEST_F(LimiteSurvivor, WorksWhilePausedAndNeverLowersTheColours) {
    board.state.pausa = true;
    board.state.maxColores = 5;
    board.state.puntos = 2500;
    board.step();
    EXPECT_EQ(board.state.maxColores, 5);
    board.state.maxColores = 3;
    board.step();
    EXPECT_EQ(board.state.maxColores, 5);
}

TEST_F(LimiteSurvivor, WithoutTheObjectTheBoardKeepsItsSettings) {
    BoardGame plain;
    plain.load("objects\n  QparametrosIniciales 0 0\ncells 0 192\n  oooooooooo\n  ##########\n");
    plain.state.maxColores = 4;
    plain.state.divisorPiedras = 4;
    plain.state.puntos = 9000;
    plain.steps(3);
    EXPECT_EQ(plain.state.maxColores, 4);
    EXPECT_EQ(plain.state.divisorPiedras, 4);
}

}  // namespace
}  // namespace vorlen::testing
