// The set-up of a board: the controller's resets, the settings applier's defaults, target,
// settings row and music, in the order the board is built; and a restart.

#include <gtest/gtest.h>

#include "core/match_state.hpp"
#include "core/parametros.hpp"
#include "menus/board_handoff.hpp"
#include "menus/game_setup.hpp"
#include "platform/ini_file.hpp"
#include "progress/save_file.hpp"
#include "test_game.hpp"

namespace vorlen::testing {
namespace {

class BoardSetup : public ::testing::Test {
protected:
    TestGame game;
    void SetUp() override {
        menus::registerTypes(game.types);
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_TRUE(menus::buildScenes(game.scenes, game.types, VORLEN_TEST_ASSET_DIR, warnings, error));
        game.start("roomPrueba");
    }
    // Hands the board over as its pop-up would, then goes there.
    void play(const std::string& board) {
        std::string error;
        ASSERT_TRUE(menus::handOverBoard(*game.rt, board, error)) << error;
        game.rt->gotoScene(board);
        game.frame();
        ASSERT_EQ(game.rt->sceneName(), board);
    }
    int musicStarts() const {
        int n = 0;
        for (const auto& c : game.soundOut.calls) n += c.rfind("music ", 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(BoardSetup, ACampaignBoardTakesItsRecordAndSettingsRow) {
    game.state.puntos = 777;
    game.state.turno = 9;
    game.state.totalCombos8 = 3;
    game.state.sonidoFX = 0;
    play("Nivel9");
    const core::MatchState& s = game.state;
    EXPECT_EQ(s.objetivoPuntos, 2000);
    EXPECT_EQ(s.explosiones, 20);
    EXPECT_EQ(s.numNivel, 9);
    EXPECT_EQ(s.maxColores, 3);
    EXPECT_EQ(s.pausa, 1);  // released by the row, then set again by the booster menu
    EXPECT_EQ(s.puntos, 0);
    EXPECT_EQ(s.turno, 0);
    EXPECT_EQ(s.totalCombos8, 0);
    EXPECT_EQ(s.numPiezas, -1);
    EXPECT_EQ(s.sonidoFX, 1);
    EXPECT_EQ(game.audio.music(), 7);
    // The controller is the first object of the board and made the settings applier at once.
    const auto objects = game.rt->objectsInOrder();
    EXPECT_STREQ(objects[0]->type().name, "QparametrosIniciales");
    EXPECT_STREQ(objects[1]->type().name, "QparametrosComunes");
}

// Each step of the set-up gives its whole group the group's defaults, then the board's own
// values; what no step owns keeps its value (the percentage bonus flag is its panel's).
TEST_F(BoardSetup, EachStepOfTheSetUpResetsItsWholeGroup) {
    core::MatchState& s = game.state;
    static_cast<core::MoveGroup&>(s) = {5, 9, true, true, 40, 1, 2, 3};
    static_cast<core::SettingsGroup&>(s) = {6, 7, 12, 90, true, 6, 11};
    static_cast<core::ScoreGroup&>(s) = {777, 1.3};
    s.cobrarPorcentaje = true;
    play("Nivel9");
    EXPECT_TRUE(static_cast<const core::MoveGroup&>(s) == core::MoveGroup{});
    core::SettingsGroup settings;
    settings.maxColores = 3;  // the board's row
    EXPECT_TRUE(static_cast<const core::SettingsGroup&>(s) == settings);
    EXPECT_TRUE(static_cast<const core::ScoreGroup&>(s) == core::ScoreGroup{});
    EXPECT_TRUE(s.cobrarPorcentaje);
}

TEST_F(BoardSetup, BoardsThatDoNotCountMovesCarryTheSentinel) {
    play("Nivel3");
    EXPECT_EQ(game.state.globalTiempo, 45);
    EXPECT_EQ(game.state.explosiones, 10000);
    EXPECT_EQ(game.state.pausa, 1);  // a board that waits for its tutorial
    EXPECT_EQ(game.audio.music(), 5);
    play("Nivel5");
    EXPECT_EQ(game.state.totalPiezas, 100);
    EXPECT_EQ(game.state.numPiezas, 100);
    EXPECT_EQ(game.state.porcentaje, 100);
}

// Moves survivors that also carry a sentinel play the moves their pop-ups promise: the mode
// panel's amount comes after the sentinel.
TEST_F(BoardSetup, AMovesModeKeepsItsAmountOverTheSentinel) {
    const struct {
        std::string board;
        int explosiones;
    } cases[] = {{"Nivel32", 10}, {"Nivel49", 3},    {"Nivel27", 3},
                 {"Nivel9", 20},  {"Nivel4", 10000}, {"Nivel21", 100000}};
    for (const auto& c : cases) {
        play(c.board);
        EXPECT_EQ(game.state.explosiones, c.explosiones) << c.board;
    }
}

TEST_F(BoardSetup, CompetitionsAndChallengesSetTheirNumber) {
    play("Competicion3");
    EXPECT_EQ(game.state.numNivel, -3);
    EXPECT_EQ(game.state.maxColores, 4);
    EXPECT_EQ(game.state.explosiones, 3);
    EXPECT_EQ(game.state.objetivoPuntos, 0);  // no record yet
    play("Competicion5");
    EXPECT_EQ(game.state.caenPiedras, 1);
    EXPECT_EQ(game.state.divisorPiedras, 4);
    EXPECT_EQ(game.state.chancePiedra, -1);
    game.state.numNivel = 6;
    game.rt->gotoScene("Desafio6");
    game.frame();
    EXPECT_EQ(game.state.numNivel, 6);  // the challenge chosen on the selection screen stays
    EXPECT_EQ(game.state.maxColores, 2);
    EXPECT_EQ(game.state.explosiones, 10000);
}

TEST_F(BoardSetup, MusicGoesOnBetweenBoardsOfOneTrackAndChangesForAnother) {
    play("Nivel9");
    const int starts = musicStarts();
    play("Nivel10");
    EXPECT_EQ(musicStarts(), starts);
    play("Nivel12");
    EXPECT_EQ(game.audio.music(), 5);
    EXPECT_EQ(musicStarts(), starts + 1);
}

TEST_F(BoardSetup, ARestartRunsTheWholeSetUpAgain) {
    play("Nivel9");
    const int starts = musicStarts();
    game.state.puntos = 500;
    game.state.turno = 4;
    game.state.explosiones = 3;
    game.saves.open(progress::kSaveFile);
    game.saves.writeReal(progress::Partida::kSection, progress::Partida::kObjetivoPuntos, 2500);
    game.saves.close();
    game.rt->restartScene();
    game.frame();
    EXPECT_EQ(game.state.puntos, 0);
    EXPECT_EQ(game.state.turno, 0);
    EXPECT_EQ(game.state.explosiones, 20);
    EXPECT_EQ(game.state.objetivoPuntos, 2500);
    EXPECT_EQ(musicStarts(), starts);  // the music goes on
}

TEST_F(BoardSetup, AMissingTargetKeyGivesZero) {
    game.rt->gotoScene("Nivel9");
    game.frame();
    EXPECT_EQ(game.state.objetivoPuntos, 0);
}

TEST_F(BoardSetup, TheHandOffWritesWhatEachKindOfBoardWrites) {
    std::string error;
    ASSERT_TRUE(menus::handOverBoard(*game.rt, "Nivel20", error));
    game.saves.open(progress::kSaveFile);
    using progress::Partida;
    EXPECT_EQ(game.saves.readReal(Partida::kSection, Partida::kObjetivoPuntos, -1), 12000);
    EXPECT_EQ(game.saves.readReal(Partida::kSection, Partida::kNumTipo, -1), 30);
    EXPECT_EQ(game.saves.readReal(Partida::kSection, Partida::kMision1, -1), 1);
    EXPECT_EQ(game.saves.readReal(Partida::kSection, Partida::kCantMision1, -1), 40);
    EXPECT_EQ(game.saves.readReal(Partida::kSection, Partida::kMision2, -1), 0);
    EXPECT_EQ(game.saves.readReal(Partida::kSection, Partida::kCantMision2, -1), 6);
    EXPECT_EQ(game.saves.readReal(Partida::kSection, Partida::kCantMision3, -1), 0);
    game.saves.writeReal(progress::Desafio::kSection, progress::Desafio::kPuntos, 4321);
    game.saves.close();
    // A challenge writes only its target; the mode amount keeps the last pop-up's.
    ASSERT_TRUE(menus::handOverBoard(*game.rt, "Desafio2", error));
    game.saves.open(progress::kSaveFile);
    EXPECT_EQ(game.saves.readReal(Partida::kSection, Partida::kObjetivoPuntos, -1), 4321);
    EXPECT_EQ(game.saves.readReal(Partida::kSection, Partida::kNumTipo, -1), 30);
    game.saves.close();
    for (const char* bad : {"Nivel0", "Nivel90", "Nivel09", "Competicion6", "Desafio9", "Inicio", ""})
        EXPECT_FALSE(menus::handOverBoard(*game.rt, bad, error)) << bad;
}

}  // namespace
}  // namespace vorlen::testing
