// The grenade and the coin: arming a row, the columns of other grenades and the whole board;
// the blast and its points; coins collected at any time.

#include <gtest/gtest.h>

#include "board_game.hpp"
#include "core/cell_index.hpp"
#include "core/contador_seleccion.hpp"
#include "pieces/granada.hpp"
#include "platform/ini_file.hpp"
#include "progress/save_file.hpp"

namespace vorlen::testing {
namespace {

using core::Qgema;

std::string board(const std::vector<std::string>& rows) {
    std::string text = "objects\n  QparametrosIniciales 0 0\n  QcontadorSeleccion 0 0\ncells 0 192\n";
    for (const auto& r : rows) text += "  " + r + "\n";
    return text;
}

// The pieces armed by a grenade (state 4), as a picture of the grid: 'A' armed, '.' not.
std::string armed(BoardGame& game, int columns, int rows) {
    std::string out;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Qgema* p = game.at(c, r);
            out += p != nullptr && p->fase == core::Phase::Marked ? 'A' : '.';
        }
        out += '/';
    }
    return out;
}

TEST(Grenade, ALoneGrenadeArmsItsRowAndBlowsItAway) {
    BoardGame game;
    game.load(board({"ooooGoooo", "#########"}));
    game.state.pausa = 0;
    game.state.explosiones = 7;
    game.paint({"0123.0123"});
    game.tapCell(4, 0);
    EXPECT_EQ(armed(game, 9, 2), "AAAAAAAAA/........./");
    EXPECT_EQ(game.cues(core::kCueStart), 1);
    EXPECT_EQ(game.rt->first<core::QcontadorSeleccion>()->x, -100);
    game.step();
    game.tapCell(4, 0);
    EXPECT_EQ(game.state.explosiones, 6);
    EXPECT_EQ(game.cues(core::kCueGrenade), 1);
    // The grenade went at once for 10 (nothing removed before it in the move); the eight gems
    // in their updates of the same frame, scored as a move of eight.
    EXPECT_EQ(game.state.puntos, 10 + (10 + 10 + 10 + 20 + 20 + 40 + 40 + 40));
    EXPECT_EQ(game.state.numDestruidas, 8);
}

TEST(Grenade, TwoGrenadesOnARowArmTheSecondOnesColumn) {
    BoardGame game;
    game.load(board({"ooooo", "oGoGo", "ooooo", "#####"}));
    game.state.pausa = 0;
    game.paint({"01234", "0.2.4", "12340"});
    game.tapCell(1, 1);
    EXPECT_EQ(armed(game, 5, 4), "...A./AAAAA/...A./...A./");
}

TEST(Grenade, AThirdGrenadeInThatColumnArmsTheWholeBoard) {
    BoardGame game;
    game.load(board({"oooGo", "oGoGo", "ooooo", "#####"}));
    game.state.pausa = 0;
    game.paint({"012.4", "0.2.4", "12340"});
    game.tapCell(1, 1);
    EXPECT_EQ(armed(game, 5, 4), "AAAAA/AAAAA/AAAAA/AAAAA/");
}

TEST(Grenade, ALitGrenadeIgnoresTapsAndPausedBoardsIgnoreThemAll) {
    BoardGame game;
    game.load(board({"oGo", "###"}));
    game.paint({"0.1"});
    game.state.pausa = 1;
    game.tapCell(1, 0);
    EXPECT_FALSE(game.at(1, 0)->seleccionada);
    game.state.pausa = 0;
    auto* grenade = game.rt->first<pieces::Qgranada>();
    grenade->seleccionada = true;  // lit by the pick-up: selected, not armed
    grenade->opacity = 1;
    game.tapCell(1, 0);
    EXPECT_EQ(grenade->fase, core::Phase::Idle);
    EXPECT_TRUE(grenade->alive());
}

TEST(Grenade, GoingOffPushesItsNeighboursOneStateOn) {
    BoardGame game;
    game.load(board({"oGo", "###"}));
    game.state.pausa = 0;
    game.paint({"0.1"});
    game.at(2, 0)->fase = core::Phase::Lit;
    game.rt->first<pieces::Qgranada>()->destruir = true;
    game.step();
    EXPECT_FALSE(game.rt->exists<pieces::Qgranada>() &&
                 game.rt->first<pieces::Qgranada>()->y == 192);
    // Left: idle to lit; right: lit to detonating (and on, in the same frame's updates).
    EXPECT_GE(game.at(0, 0)->fase, core::Phase::Lit);
}

// The push counts on from whatever state a piece is in: a marked gem between two grenades that
// go off ends two states past marked, beyond the named ones, and nothing acts on it after.
TEST(Grenade, TwoGrenadesGoingOffPushAGemBetweenThemPastTheNamedStates) {
    BoardGame game;
    game.load(board({"GoG", "###"}));
    game.state.pausa = 0;
    game.at(1, 0)->seleccionada = true;
    game.at(1, 0)->fase = core::Phase::Marked;
    const platform::Handle gem = game.at(1, 0)->handle();
    game.rt->forEach<pieces::Qgranada>([](pieces::Qgranada& g) { g.destruir = true; });
    game.step();
    ASSERT_NE(game.rt->get<Qgema>(gem), nullptr);
    EXPECT_EQ(static_cast<int>(game.rt->get<Qgema>(gem)->fase), 6);
    game.steps(30);
    ASSERT_NE(game.rt->get<Qgema>(gem), nullptr);
    EXPECT_EQ(static_cast<int>(game.rt->get<Qgema>(gem)->fase), 6);
}

TEST(Grenade, ARemovalWithoutRewardPaysNothing) {
    BoardGame game;
    game.load(board({"oGo", "###"}));
    auto* grenade = game.rt->first<pieces::Qgranada>();
    grenade->recompensa = false;
    grenade->remove();
    EXPECT_EQ(game.state.puntos, 0);
    EXPECT_EQ(game.cues(core::kCueGrenade), 0);
    EXPECT_NE(core::piezaEnCelda(*game.rt, 64, -64), nullptr);
}

TEST(Coin, ATapCollectsItAtAnyTime) {
    BoardGame game;
    game.load(board({"o$o", "###"}));
    game.state.pausa = 1;  // taps on coins do not wait for the pause
    game.tapCell(1, 0);
    EXPECT_FALSE(game.rt->exists<pieces::Qcoin>() && game.rt->first<pieces::Qcoin>()->y == 192);
    EXPECT_EQ(game.state.puntos, 10);
    EXPECT_EQ(game.cues(core::kCueCoin), 1);
    EXPECT_EQ(game.cues(core::kCueGrenade), 0);
    game.saves.open(progress::kSaveFile);
    EXPECT_EQ(game.saves.readReal(progress::Coins::kSection, progress::Coins::kCantidad, 0), 1);
    game.saves.close();
}

TEST(Coin, LandsWithoutASoundAndAlwaysShowsInFull) {
    BoardGame game;
    game.load(board({"$..", "o..", "###"}));
    game.at(0, 1)->remove();  // the coin now hangs over a hole
    const int landings = game.cues(core::kCueLanding);
    game.steps(4);
    auto* coin = game.rt->first<pieces::Qcoin>();
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->caer);
    EXPECT_EQ(coin->opacity, 1);
    // Only the refill gem of the removed piece may have landed with a cue.
    EXPECT_LE(game.cues(core::kCueLanding) - landings, 1);
}

}  // namespace
}  // namespace vorlen::testing
