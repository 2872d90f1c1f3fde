// Gem removal: the points of each place in a move, the scimitar of the twentieth gem, and
// every branch of the refill decision.

#include <gtest/gtest.h>

#include <cmath>

#include "board_game.hpp"
#include "core/cell_index.hpp"
#include "core/removal.hpp"
#include "match/mode_panels.hpp"
#include "pieces/estrella_bloque.hpp"
#include "pieces/explota_contador.hpp"
#include "pieces/granada.hpp"
#include "pieces/piedra.hpp"
#include "pieces/suministro.hpp"

namespace vorlen::testing {
namespace {

using core::Qgema;

// Ten columns of one gem on a floor; removals are made directly.
const char* const kRow = R"(
objects
  QparametrosIniciales 0 0
  QcontadorSeleccion 0 0
cells 0 192
  oooooooooo
  ##########
)";

class Refill : public ::testing::Test {
protected:
    BoardGame game;
    void SetUp() override {
        game.load(kRow);
        game.state.pausa = 0;
    }
    // Removes the gem of a column with reward as the n-th of its move, and says what was
    // created in its place, above the board.
    std::string removeAs(int n, int column = 0) {
        game.state.numDestruidas = n - 1;
        Qgema* g = game.at(column, 0);
        EXPECT_NE(g, nullptr);
        platform::ObjectId last = 0;
        for (const platform::Object* o : game.rt->objectsInOrder()) last = std::max(last, o->id());
        g->remove();
        std::string made;
        for (const platform::Object* o : game.rt->objectsInOrder())
            if (o->id() > last && o->type().isA(Qgema::typeInfo()) && made.empty())
                made = o->type().name;
        // Put a gem back for the next removal.
        game.rt->create<Qgema>(column * 64, 192);
        return made;
    }
};

TEST_F(Refill, PointsFollowThePlaceInTheMove) {
    int total = 0;
    for (int n = 1; n <= 10; ++n) {
        const int before = game.state.puntos;
        removeAs(n, n % 10);
        total += game.state.puntos - before;
    }
    EXPECT_EQ(total, 330);
    game.state.puntos = 0;
    game.state.extraPoints = 1.3;
    for (int n = 1; n <= 10; ++n) removeAs(n, n % 10);
    EXPECT_EQ(game.state.puntos, 429);
    // Each gem's boosted points are whole (10 x 1.1 is 11, not 11.000000000000002).
    for (const auto& [p, whole] : {std::pair{1.1, 539}, std::pair{1.2, 588}}) {
        game.state.puntos = 0;
        game.state.extraPoints = p;
        for (int n = 1; n <= 12; ++n) removeAs(n, n % 10);
        EXPECT_EQ(game.state.puntos, whole) << p;
    }
}

TEST_F(Refill, TheTwentiethGemOfAMoveGivesAScimitar) {
    for (int n : {19, 20, 21, 40}) removeAs(n);
    EXPECT_EQ(game.state.cantScimitar, 1);
}

TEST_F(Refill, TheRemovedGemLeavesItsFeedback) {
    game.paint({"2"});
    removeAs(1);
    EXPECT_EQ(game.cues(core::kCueGemRemoved), 1);
    EXPECT_EQ(game.state.seleccionadas, 0);
    bool particle = false, text = false;
    for (const platform::Object* o : game.rt->objectsInOrder()) {
        particle = particle || (std::string(o->type().name) == "Qparticulas" && o->x == 32 && o->y == 224);
        text = text || (std::string(o->type().name) == "textoFlotante" && o->x == 0 && o->y == 192);
    }
    EXPECT_TRUE(particle);
    EXPECT_TRUE(text);
}

TEST_F(Refill, TheRefillDecision) {
    // What the refill makes, by the board's settings and the gem's place in the move.
    // "gem" stands for a replacement: a gem, or a coin once in a hundred.
    struct Case {
        const char* what;
        int n;
        bool caenPiedras;
        int divisor, chance;
        bool suppliesPanel;
        int suministros;
        const char* made;
    } cases[] = {
        {"the tenth gem grows a grenade", 10, 1, 2, 2, false, 0, "Qgranada"},
        {"the tenth gem on a supplies board", 10, 0, 2, 2, true, 3, "Qgranada"},
        {"an ordinary refill", 3, 0, 2, 2, false, 0, "gem"},
        {"obstacles on multiples of the divisor: counter-bomb", 2, 1, 2, -1, false, 0, "QexplotaContador"},
        {"obstacles: stone", 6, 1, 2, 11, false, 0, "Qpiedra"},
        {"obstacles: star block", 12, 1, 2, 15, false, 0, "QestrellaBloque"},
        {"no obstacle off the divisor", 3, 1, 2, -1, false, 0, "gem"},
        {"the fourth gem drops a supply", 4, 1, 2, -1, true, 2, "Qsuministro"},
        {"the fourth gem with every supply dropped", 4, 1, 2, -1, true, 0, "gem"},
        {"the fourth gem without a supplies panel", 4, 1, 2, -1, false, 5, "QexplotaContador"},
        {"divisor 4, removal 8", 8, 1, 4, -1, false, 0, "QexplotaContador"},
        {"divisor 4, removal 6", 6, 1, 4, -1, false, 0, "gem"},
    };
    for (const Case& c : cases) {
        game.state.caenPiedras = c.caenPiedras;
        game.state.divisorPiedras = c.divisor;
        game.state.chancePiedra = c.chance;
        game.state.suministros = c.suministros;
        if (c.suppliesPanel && !game.rt->exists<match::QpanelSuministros>())
            game.rt->create<match::QpanelSuministros>(228, 12);
        if (auto* panel = game.rt->first<match::QpanelSuministros>(); panel && !c.suppliesPanel)
            panel->remove();
        game.state.suministros = c.suministros;
        std::string made = removeAs(c.n);
        if (made == "Qgema" || made == "Qcoin") made = "gem";
        EXPECT_EQ(made, c.made) << c.what;
        if (std::string(c.made) == "Qsuministro") {
            EXPECT_EQ(game.state.suministros, c.suministros - 1);
        }
    }
}

TEST_F(Refill, APercentageStockRefillsOnlyWhileItExceedsTheBoard) {
    // Ten gems and ten floor cells: the pieces on the board, floor left out, are ten.
    game.state.totalPiezas = 100;
    game.state.numPiezas = 12;  // the removal leaves 11, more than the board's ten
    EXPECT_NE(removeAs(3), "");
    EXPECT_EQ(game.state.numPiezas, 11);
    // The stock equals the pieces on the board, the gem being removed among them, plus one:
    // after the removal it no longer exceeds them, and nothing comes.
    const int onBoard = core::pieceCount(*game.rt) - core::floorCount(*game.rt);
    game.state.numPiezas = onBoard + 1;
    EXPECT_EQ(removeAs(3), "");
    EXPECT_EQ(game.state.numPiezas, onBoard);
    EXPECT_EQ(game.state.porcentaje, onBoard);  // of 100
    // The tenth gem still grows a grenade while the stock lasts; a supply never comes.
    game.state.numPiezas = 50;
    game.rt->create<match::QpanelSuministros>(228, 12);
    game.state.suministros = 3;
    EXPECT_EQ(removeAs(10), "Qgranada");
    EXPECT_EQ(removeAs(4, 1) == "Qsuministro", false);
    EXPECT_EQ(game.state.suministros, 3);
}

TEST_F(Refill, ARemovalWithoutRewardScoresNothingAndIsReplaced) {
    Qgema* g = game.at(4, 0);
    g->recompensa = false;
    g->remove();
    EXPECT_EQ(game.state.puntos, 0);
    EXPECT_EQ(game.state.numDestruidas, 0);
    EXPECT_EQ(game.cues(core::kCueGemRemoved), 1);
    EXPECT_NE(core::piezaEnCelda(*game.rt, 4 * 64, -64), nullptr);
}

TEST_F(Refill, ReplacementsTakeTheFirstFreeCellAbove) {
    for (int i = 0; i < 3; ++i) core::crearGemaChance(*game.rt, 64);
    EXPECT_NE(core::piezaEnCelda(*game.rt, 64, -64), nullptr);
    EXPECT_NE(core::piezaEnCelda(*game.rt, 64, -128), nullptr);
    EXPECT_NE(core::piezaEnCelda(*game.rt, 64, -192), nullptr);
}

TEST_F(Refill, ColoursFollowTheColourCount) {
    game.state.maxColores = 2;
    int counts[3] = {};
    for (int i = 0; i < 4000; ++i) {
        auto& g = game.rt->create<Qgema>(-1000, 10000.0 * i);
        counts[static_cast<int>(g.color)]++;
        EXPECT_EQ(g.frame, g.color);
    }
    EXPECT_NEAR(counts[0] / 4000.0, 0.25, 0.03);
    EXPECT_NEAR(counts[1] / 4000.0, 0.50, 0.03);
    EXPECT_NEAR(counts[2] / 4000.0, 0.25, 0.03);
}

}  // namespace
}  // namespace vorlen::testing
