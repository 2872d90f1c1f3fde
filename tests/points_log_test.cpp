// Every addition to the points is noted with its cause, and the noted items add up to what
// the points gained: the monkey's scoring check rests on both.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board_game.hpp"
#include "core/points_log.hpp"
#include "pieces/estrella_bloque.hpp"

namespace vorlen::testing {
namespace {

using core::PointsCause;

struct Noted final : core::PointsListener {
    // The item comes by reference, so a copy is kept to be read after the game has moved on.
    void paid(const core::PointsItem& item) override { items.push_back(item); }
    std::vector<core::PointsItem> items;
};

// One string of cause:place:points for each item lets a single comparison check number, order and
// content, and print both lists on failure.
std::string describe(const std::vector<core::PointsItem>& items) {
    std::string out;
    for (const core::PointsItem& i : items)
        out += std::to_string(static_cast<int>(i.cause)) + ":" + std::to_string(i.place) + ":" +
               std::to_string(i.points) + " ";
    return out;
}

const std::string kController = "objects\n  QparametrosIniciales 0 0\n";

TEST(PointsLog, EveryPaymentIsNotedWithItsCause) {
    const struct {
        const char* what;
        std::string board;
        std::function<void(BoardGame&)> play;
        std::vector<core::PointsItem> expected;
    } cases[] = {
        {"a detonation of three gems, by place",
         kController + "cells 0 192\n  ooo\n  ###\n",
         [](BoardGame& g) {
             g.paint({"000"});
             g.tapCell(0, 0);
             g.steps(4);
             g.tapCell(0, 0);
             g.steps(6);
         },
         {{PointsCause::Gem, 1, 10}, {PointsCause::Gem, 2, 10}, {PointsCause::Gem, 3, 10}}},
        {"the booster's factor on gems",
         kController + "cells 0 192\n  oo\n  ##\n",
         [](BoardGame& g) {
             g.paint({"00"});
             // Ten points for a gem times 1.3 gives the 13 expected for each of the two.
             g.state.extraPoints = 1.3;
             g.tapCell(0, 0);
             g.steps(4);
             g.tapCell(0, 0);
             g.steps(6);
         },
         {{PointsCause::Gem, 1, 13}, {PointsCause::Gem, 2, 13}}},
        {"a coin collected between moves",
         kController + "cells 0 192\n  o$o\n  ###\n",
         [](BoardGame& g) {
             g.paint({"1.2"});
             g.tapCell(1, 0);
             g.steps(4);
         },
         {{PointsCause::SpecialPiece, 0, 10}}},
        {"a stone sunk out of the board",
         kController + "cells 0 192\n  S\n  o\n  #\n",
         [](BoardGame& g) {
             // The gem under the stone goes unpaid, leaving the stone's 150 as the one item.
             g.at(0, 1)->recompensa = false;
             g.at(0, 1)->remove();
             g.steps(20);
         },
         {{PointsCause::Stone, 0, 150}}},
        {"a star block's life, then its removal",
         kController + "cells 0 192\n  o%o\n  ###\n",
         [](BoardGame& g) {
             // The block pays as the gem beside it goes: 200 for a life, then 200 for its removal
             // after a new gem is put in the same cell and removed too. The gems' places run on, 1
             // and then 2, across the reset.
             g.at(0, 0)->remove();
             g.step();
             pieces::QEstrellasReset(*g.rt);  // a move closed
             g.rt->create<core::Qgema>(0, 192);
             g.at(0, 0)->remove();
             g.step();
         },
         {{PointsCause::Gem, 1, 10},
          {PointsCause::StarBlockLife, 0, 200},
          {PointsCause::Gem, 2, 10},
          {PointsCause::StarBlockRemoved, 0, 200}}},
        {"a supply delivered",
         kController + "cells 0 192\n  U.\n  o.\n  ##\nobjects\n  object76 0 384\n",
         [](BoardGame& g) {
             g.state.suministros = 1;
             g.at(0, 1)->recompensa = false;
             g.at(0, 1)->remove();
             g.steps(6);
         },
         {{PointsCause::SupplyDelivered, 0, 1000}}},
        {"a supply lost, and paid back by its removal",
         kController + "cells 0 704\n  U.\n  o.\n  ##\n",
         [](BoardGame& g) {
             // The loss and the payment back add up to 0, so the sum check alone could not tell
             // this from no payment; the list of items does.
             g.state.suministros = 2;
             g.at(0, 1)->recompensa = false;
             g.at(0, 1)->remove();
             g.steps(8);
         },
         {{PointsCause::SupplyLost, 0, -1000}, {PointsCause::SupplyDelivered, 0, 1000}}},
        {"the stock drained to 5 %",
         kController + "  QpanelPorcentaje 0 0\ncells 0 192\n  oo\n  ##\n",
         [](BoardGame& g) {
             // Already under the 5 % mark. Two steps run and one bonus is expected, so it must not
             // be paid again on the second.
             g.state.porcentaje = 4;
             g.steps(2);
         },
         {{PointsCause::StockBonus, 0, 5000}}},
    };
    for (const auto& c : cases) {
        BoardGame game;
        // The lost supply's board stands low, so that the supply falls out of the scene.
        game.gridY = c.board.find("cells 0 704") != std::string::npos ? 704 : 192;
        Noted noted;
        // Set before the load, while the starting points are read after it, so the two checks
        // agree only if loading a board pays nothing.
        game.state.pointsListener = &noted;
        game.load(c.board);
        game.state.pausa = 0;
        game.state.explosiones = 5;
        game.state.maxColores = 0;
        const int before = game.state.puntos;
        c.play(game);
        EXPECT_EQ(describe(noted.items), describe(c.expected)) << c.what;
        int sum = 0;
        for (const core::PointsItem& i : noted.items) sum += i.points;
        EXPECT_EQ(game.state.puntos - before, sum) << c.what;
        // noted is declared after game and so is destroyed first; clearing the pointer keeps the
        // game from holding a dead listener while it is taken down.
        game.state.pointsListener = nullptr;
    }
}

}  // namespace
}  // namespace vorlen::testing
