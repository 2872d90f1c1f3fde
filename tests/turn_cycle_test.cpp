// The close of a move and the ends of a match: move classes and their totals, the survivor
// bonuses and target, the move limit, the groups-left check and the one end screen; and the
// end checks after actions that spend a move or change the board without opening one.

#include <gtest/gtest.h>

#include "board_game.hpp"
#include "core/cell_index.hpp"
#include "match/felicitacion_jugada.hpp"
#include "match/end_screens.hpp"
#include "match/texto_flotante.hpp"
#include "pieces/granada.hpp"
#include "tools/ray_launchers.hpp"
#include "tools/scimitar.hpp"
#include "platform/ini_file.hpp"
#include "progress/save_file.hpp"

namespace vorlen::testing {
namespace {

// Two rows of gems over a floor, with the controller, the selection counter and a panel.
std::string boardWith(const std::string& panel) {
    return "objects\n  QparametrosIniciales 0 0\n  QcontadorSeleccion 0 0\n" +
           (panel.empty() ? std::string() : "  " + panel + " 228 12\n") +
           "cells 0 192\n  oooooooooo\n  oooooooooo\n  ##########\n";
}

class TurnCycle : public ::testing::Test {
protected:
    std::unique_ptr<BoardGame> board = std::make_unique<BoardGame>();
    // A new board, for tests that play several.
    void fresh() { board = std::make_unique<BoardGame>(); }

    void start(const std::string& panel, double numTipo, const std::string& scene = "Prueba") {
        board->saves.open(progress::kSaveFile);
        board->saves.writeReal(progress::Partida::kSection, progress::Partida::kNumTipo, numTipo);
        board->saves.close();
        board->load(boardWith(panel), scene);
        board->state.pausa = 0;
    }
    // Paints a group of n gems of colour 0 along the top row (past ten it turns down into
    // the second row) and plays it to the close of its move.
    void playGroup(int n) {
        std::string top = "5151515151", bottom = "2323232323";
        for (int i = 0; i < n && i < 10; ++i) top[static_cast<size_t>(i)] = '0';
        for (int i = 10; i < n; ++i) bottom[static_cast<size_t>(19 - i)] = '0';
        board->paint({top, bottom});
        board->tapCell(0, 0);
        board->steps(12);
        board->tapCell(0, 0);
        // Until the move has closed.
        for (int i = 0; i < 60 && board->state.turno == 0; ++i) board->step();
        ASSERT_EQ(board->state.turno, 1);
    }
    bool floatingText(const std::string& text) const {
        for (auto* t : board->rt->all<match::textoFlotante>())
            if (t->texto == text) return true;
        return false;
    }
    int endScreens() const { return board->rt->count<match::QfinPartida>(); }
};

TEST_F(TurnCycle, MoveClassesRaiseTheirTotals) {
    const struct {
        int gems;
        double c4, c6, c8;
        bool banner;
    } cases[] = {{3, 0, 0, 0, false}, {4, 1, 0, 0, false}, {5, 1, 0, 0, false}, {6, 0, 1, 0, false},
                 {7, 0, 1, 0, false}, {8, 0, 0, 1, false}, {9, 0, 0, 1, false}, {10, 0, 0, 1, true}};
    for (const auto& c : cases) {
        fresh();
        start("QpanelExplosiones", 30);
        playGroup(c.gems);
        EXPECT_EQ(board->state.totalDestruidas, c.gems) << c.gems;
        EXPECT_EQ(board->state.totalCombos4, c.c4) << c.gems;
        EXPECT_EQ(board->state.totalCombos6, c.c6) << c.gems;
        EXPECT_EQ(board->state.totalCombos8, c.c8) << c.gems;
        EXPECT_EQ(board->rt->exists<match::QfelicitacionJugada>(), c.banner) << c.gems;
        EXPECT_EQ(board->state.explosiones, 29) << c.gems;
        EXPECT_EQ(endScreens(), 0) << c.gems;
    }
}

TEST_F(TurnCycle, SurvivorBoardsGainMovesOrSeconds) {
    start("QexplosionesSurvivor", 5);
    board->state.objetivoPuntos = 100000;
    playGroup(6);
    EXPECT_EQ(board->state.explosiones, 5 - 1 + 2);
    EXPECT_TRUE(floatingText("+2 explosiones"));

    fresh();
    start("QtiempoSurvivor", 30);
    board->state.objetivoPuntos = 100000;
    board->state.globalTiempo = 30;
    playGroup(8);
    EXPECT_GE(board->state.globalTiempo, 30 + 5 - 1);  // a second may have gone meanwhile
    EXPECT_TRUE(floatingText("+5 segundos"));
}

TEST_F(TurnCycle, ReachingTheTargetEndsASurvivorBoardButNotACompetition) {
    start("QexplosionesSurvivor", 5);
    board->state.objetivoPuntos = 30;
    playGroup(3);
    EXPECT_TRUE(board->rt->exists<match::QfinPartida1>());

    fresh();
    start("QexplosionesSurvivor", 5, "PruebaCompeticion");
    board->state.objetivoPuntos = 30;
    playGroup(3);
    EXPECT_EQ(endScreens(), 0);
}

TEST_F(TurnCycle, TheLastMoveEndsTheMatchAndACountBelowZeroDoesNot) {
    start("QpanelExplosiones", 1);
    playGroup(3);
    EXPECT_TRUE(board->rt->exists<match::QfinPartida1>());
    EXPECT_EQ(board->state.pausa, 1);

    fresh();
    start("QpanelExplosiones", 1, "Competicion9");
    playGroup(3);
    EXPECT_TRUE(board->rt->exists<match::QfinPartida2>());

    fresh();
    start("QpanelExplosiones", 0);
    playGroup(3);
    EXPECT_EQ(board->state.explosiones, -1);
    EXPECT_EQ(endScreens(), 0);
}

// A quick player spends the last move and then one more before the close counts the first:
// the count passes 0 within one move, and the close still ends the match.
TEST_F(TurnCycle, TwoMovesSpentBeforeOneCloseStillEndTheMatch) {
    start("QpanelExplosiones", 1);
    board->paint({"0005111515", "2323232323"});
    board->tapCell(0, 0);
    board->steps(6);
    board->tapCell(0, 0);  // the last move
    board->step();
    board->tapCell(4, 0);  // nothing falls while the first group goes, so this tap is taken
    board->step();
    board->tapCell(4, 0);
    EXPECT_EQ(board->state.explosiones, -1);
    board->steps(60);
    EXPECT_TRUE(board->rt->exists<match::QfinPartida1>());
    EXPECT_EQ(endScreens(), 1);
}

TEST_F(TurnCycle, BothEndsAtOneCloseOpenOneScreen) {
    start("QexplosionesSurvivor", 1);
    board->state.objetivoPuntos = 10;
    playGroup(3);
    EXPECT_EQ(endScreens(), 1);
}

TEST_F(TurnCycle, TheGroupsLeftTest) {
    start("", 0);
    board->paint({"0123401234", "1234012340"});
    board->debug.clearKept();
    EXPECT_FALSE(core::QquedanCombinaciones(*board->rt));
    EXPECT_EQ(board->debug.kept().back(), "NO HAY NADA!");
    // Floor cells share a colour but never form a group; a grenade keeps the match going.
    auto& grenade = board->rt->create<pieces::Qgranada>(-640, 0);
    EXPECT_TRUE(core::QquedanCombinaciones(*board->rt));
    EXPECT_EQ(board->debug.kept().back(), "HAY GRANADA");
    grenade.remove();
    board->paint({"0023401234"});
    EXPECT_TRUE(core::QquedanCombinaciones(*board->rt));
    EXPECT_EQ(board->debug.kept().back(), "HAY CERCA!");
}

TEST_F(TurnCycle, NoGroupLeftEndsTheMatchOnceNothingFalls) {
    start("", 0);
    board->paint({"0123401234", "1234012340"});
    // The check waits for a closed move; then for every piece to stop falling.
    board->steps(3);
    EXPECT_EQ(endScreens(), 0);
    board->state.comprobacion = 1;
    board->at(3, 0)->caer = true;
    board->frame();
    EXPECT_EQ(endScreens(), 0);
    board->step();
    EXPECT_TRUE(board->rt->exists<match::QfinPartida1>());
    EXPECT_EQ(board->state.sinCombinaciones, 1);
    // A later check opens no second screen.
    board->state.comprobacion = 1;
    board->step();
    EXPECT_EQ(endScreens(), 1);
}

TEST_F(TurnCycle, TheKindOfEndScreenFollowsTheSceneName) {
    for (const auto& [scene, kind] : std::vector<std::pair<std::string, int>>{
             {"Nivel77x", 1}, {"Competicion4", 2}, {"XDesafio", 3}, {"DesafioCompeticion", 2}}) {
        fresh();
        start("", 0, scene);
        board->paint({"0123401234", "1234012340"});
        board->state.comprobacion = 1;
        board->step();
        EXPECT_EQ(board->rt->exists<match::QfinPartida1>(), kind == 1) << scene;
        EXPECT_EQ(board->rt->exists<match::QfinPartida2>(), kind == 2) << scene;
        EXPECT_EQ(board->rt->exists<match::QfinPartida3>(), kind == 3) << scene;
    }
}

// Actions that open no move: a grenade fired on a row with no gems, a coin collected, a slash
// that hits nothing, a death ray. No removal with reward follows them, so no move closes; the turn cycle
// still runs the end checks once the board settles. Each case had no end screen before.

// How the match stands, as text: the end screen (or "playing"), the moves left and whether
// the groups-left check found nothing.
std::string ending(BoardGame& game) {
    std::string screen = "playing";
    if (game.rt->exists<match::QfinPartida1>()) screen = "QfinPartida1";
    if (game.rt->exists<match::QfinPartida2>()) screen = "QfinPartida2";
    if (game.rt->exists<match::QfinPartida3>()) screen = "QfinPartida3";
    return screen + " screens=" + std::to_string(game.rt->count<match::QfinPartida>()) +
           " explosiones=" + std::to_string(game.state.explosiones) +
           " sinCombinaciones=" + std::to_string(game.state.sinCombinaciones ? 1 : 0);
}

std::string tinyBoard(const std::vector<std::string>& rows, const std::string& extra = "") {
    std::string text = "objects\n  QparametrosIniciales 0 0\n" + extra + "cells 0 192\n";
    for (const auto& r : rows) text += "  " + r + "\n";
    return text;
}

TEST(EndChecks, AGrenadeFiredOnARowWithNoGemsEndsTheMatch) {
    const struct {
        std::vector<std::string> rows;
        int moves;
        std::string scene, expected;
    } cases[] = {
        // The last move: the move limit.
        {{"G", "#"}, 1, "Prueba", "QfinPartida1 screens=1 explosiones=0 sinCombinaciones=1"},
        {{"G", "#"}, 1, "Competicion9", "QfinPartida2 screens=1 explosiones=0 sinCombinaciones=1"},
        // Moves left: the one refill gem makes no group, and the groups-left check ends it.
        {{"G", "#"}, 5, "Prueba", "QfinPartida1 screens=1 explosiones=4 sinCombinaciones=1"},
        // Floor cells on the row: the blast leaves them waiting for removal, which no rule
        // does, and they would hold every fall for good.
        {{"#G#", "###"}, 5, "Prueba", "QfinPartida1 screens=1 explosiones=4 sinCombinaciones=1"},
    };
    for (const auto& c : cases) {
        BoardGame game;
        game.load(tinyBoard(c.rows), c.scene);
        game.state.pausa = 0;
        game.state.explosiones = c.moves;
        const int grenadeColumn = static_cast<int>(c.rows[0].find('G'));
        game.tapCell(grenadeColumn, 0);
        game.step();
        game.tapCell(grenadeColumn, 0);
        ASSERT_FALSE(game.rt->exists<pieces::Qgranada>()) << c.scene;
        game.steps(40);
        EXPECT_EQ(ending(game), c.expected) << c.rows[0] << " " << c.moves << " " << c.scene;
        EXPECT_EQ(game.state.turno, 0);  // no move closed
        EXPECT_EQ(game.countFase(core::Phase::ToRemove), 0) << c.rows[0];
        EXPECT_NE(game.at(grenadeColumn, 0), nullptr) << "the refill gem fell into place";
    }
}

// A gem that grenades going off beside it pushed out of idle while it was not selected shows
// at rest, and nothing acts on it; the next close returns it to idle. At state 3 it would
// otherwise hold every fall for good.
TEST(EndChecks, TheCloseReturnsPiecesPushedWhileNotSelected) {
    for (core::Phase pushed : {core::Phase::Detonating, core::Phase::ToRemove}) {
        BoardGame game;
        game.load(tinyBoard({"oo.", "ooo", "###"}));
        game.paint({"00", "112"});
        game.state.pausa = 0;
        game.state.explosiones = 9;
        core::Qgema* orphan = game.at(2, 1);
        orphan->fase = pushed;
        game.tapCell(0, 1);
        game.steps(6);
        game.tapCell(0, 1);
        game.steps(40);
        EXPECT_EQ(game.state.turno, 1);
        EXPECT_EQ(orphan->fase, core::Phase::Idle) << static_cast<int>(pushed);
        EXPECT_EQ(game.countFase(core::Phase::ToRemove), 0);
        // The top row fell into the gap the group left.
        EXPECT_NE(game.at(0, 1), nullptr);
        EXPECT_NE(game.at(1, 1), nullptr);
    }
}

// A percentage board whose stock has run out: the grenade's row holds only stones, and no
// refill follows the blast.
TEST(EndChecks, TheLastGrenadeOfADrainedStockEndsTheMatch) {
    BoardGame game;
    game.load(tinyBoard({"SGS", "###"}));
    game.state.pausa = 0;
    game.state.explosiones = 3;
    game.state.totalPiezas = 40;
    game.state.numPiezas = 0;
    game.tapCell(1, 0);
    game.step();
    game.tapCell(1, 0);
    game.steps(40);
    EXPECT_EQ(ending(game), "QfinPartida1 screens=1 explosiones=2 sinCombinaciones=1");
}

TEST(EndChecks, CollectingTheLastCoinRunsTheGroupsLeftCheck) {
    const struct {
        std::string row, scene, expected;
    } cases[] = {
        // Refill gems come in colour 0 here: beside 1 and 2 they make no group.
        // The end for want of groups, not for want of moves, on every kind of board.
        {"1$2", "Prueba", "QfinPartida1 screens=1 explosiones=7 sinCombinaciones=1"},
        {"1$2", "Competicion9", "QfinPartida2 screens=1 explosiones=7 sinCombinaciones=1"},
        {"1$2", "Desafio9", "QfinPartida3 screens=1 explosiones=7 sinCombinaciones=1"},
        // Beside a 0 the refill gem makes a group, and the match goes on.
        {"0$2", "Prueba", "playing screens=0 explosiones=7 sinCombinaciones=0"},
        {"0$2", "Desafio9", "playing screens=0 explosiones=7 sinCombinaciones=0"},
    };
    for (const auto& c : cases) {
        BoardGame game;
        game.load(tinyBoard({"...", "o$o", "###"}), c.scene);
        game.paint({"...", c.row});
        game.state.pausa = 0;
        game.state.explosiones = 7;
        game.state.maxColores = 0;
        game.tapCell(1, 1);
        ASSERT_FALSE(game.rt->exists<pieces::Qcoin>()) << c.row;
        game.steps(40);
        EXPECT_EQ(ending(game), c.expected) << c.row << " " << c.scene;
    }
}

TEST(EndChecks, ASlashThatHitsNothingOnTheLastMoveEndsTheMatch) {
    BoardGame game;
    game.load(tinyBoard({"oooo", "oooo", "####"}, "  QScimitar 0 0\n"));
    game.paint({"0101", "1010"});
    game.state.pausa = 0;
    game.state.cantScimitar = 1;
    game.state.explosiones = 1;
    // A swipe under the board, where nothing stands.
    game.swipe(100, 600, 300, 600);
    EXPECT_EQ(game.cues(core::kCueSlash), 1);
    game.steps(20);
    EXPECT_EQ(ending(game), "QfinPartida1 screens=1 explosiones=0 sinCombinaciones=1");
    EXPECT_EQ(game.state.numDestruidas + game.state.totalDestruidas, 0);
}

// A slash that does remove gems leaves the end checks to the close of its move: one close,
// and the match goes on with moves left.
TEST(EndChecks, ASlashThatRemovesGemsClosesItsMoveOnce) {
    BoardGame game;
    game.load(tinyBoard({"oooo", "oooo", "####"}, "  QScimitar 0 0\n"));
    game.paint({"0000", "0000"});
    game.state.pausa = 0;
    game.state.cantScimitar = 1;
    game.state.explosiones = 5;
    game.state.maxColores = 0;
    game.swipe(4, 224, 250, 224);
    game.steps(40);
    EXPECT_EQ(game.state.turno, 1);
    EXPECT_EQ(ending(game), "playing screens=0 explosiones=4 sinCombinaciones=0");
}

// A death ray removes without reward: when it takes the last group away, the match ends.
TEST(EndChecks, ADeathRayThatTakesTheLastGroupEndsTheMatch) {
    BoardGame game;
    game.load(tinyBoard({"o", "o", "#"}));
    game.paint({"1", "1"});
    game.state.pausa = 0;
    game.state.explosiones = 5;
    game.state.maxColores = 0;  // the refill gem comes in colour 0, on a 1
    game.rt->create<tools::QrayoMuerte>(0, 224);
    game.steps(40);
    EXPECT_EQ(ending(game), "QfinPartida1 screens=1 explosiones=5 sinCombinaciones=1");
}

}  // namespace
}  // namespace vorlen::testing
