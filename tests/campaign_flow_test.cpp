// A campaign board played from start to rating the way a person plays it: pass the booster
// menu, turn the tutorial's pages, blast the biggest group until the match ends, watch the
// end screen, touch the rating, and find the star, the coins, the unlock and the experience in
// the save file.

#include <gtest/gtest.h>

#include <set>

#include "board_game.hpp"
#include "core/celdas.hpp"
#include "match/boosters.hpp"
#include "match/fin_partida.hpp"
#include "match/tutorial.hpp"
#include "match/valoracion.hpp"
#include "menus/entrega.hpp"
#include "platform/ini_file.hpp"
#include "progress/save_file.hpp"

namespace vorlen::testing {
namespace {

using core::Qgema;

// The gems of the group that `start` belongs to.
int groupSize(platform::Runtime& rt, Qgema& start) {
    std::set<Qgema*> seen{&start};
    std::vector<Qgema*> open{&start};
    while (!open.empty()) {
        Qgema* g = open.back();
        open.pop_back();
        for (const core::Vecino& v : core::kVecinos) {
            Qgema* n = core::piezaEnCelda(rt, g->x + v.dx, g->y + v.dy);
            if (n != nullptr && n->tipo == 1 && n->color == g->color && n->color != 100 &&
                n->y >= 0 && !seen.count(n)) {
                seen.insert(n);
                open.push_back(n);
            }
        }
    }
    return static_cast<int>(seen.size());
}

Qgema* biggestGroup(platform::Runtime& rt) {
    Qgema* best = nullptr;
    int size = 1;
    rt.forEach<Qgema>([&](Qgema& g) {
        if (g.tipo != 1 || g.color == 100 || g.y < 192) return;
        const int n = groupSize(rt, g);
        if (n > size) {
            size = n;
            best = &g;
        }
    });
    return best;
}

void tapObject(BoardGame& game, const platform::Object& o) {
    platform::Box b;
    ASSERT_TRUE(o.box(b)) << o.type().name;
    game.tapAt((b.left + b.right) / 2, (b.top + b.bottom) / 2);
}

TEST(CampaignFlow, BoardOneFromTheBoosterMenuToTheRating) {
    BoardGame game;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(menus::buildScenes(game.scenes, game.types, VORLEN_TEST_ASSET_DIR, warnings, error));
    game.language.setOverride("en");
    game.start("roomPrueba");
    ASSERT_TRUE(menus::entregarTablero(*game.rt, "Nivel1", error)) << error;
    game.rt->gotoScene("Nivel1");
    game.step();

    // The booster menu slides in; pass.
    game.steps(40);
    auto* pass = game.rt->first<match::QboostPass>();
    ASSERT_NE(pass, nullptr);
    tapObject(game, *pass);
    game.steps(20);
    EXPECT_FALSE(game.rt->exists<match::QBoosters>());
    EXPECT_EQ(game.state.pausa, 1);  // the tutorial holds the board
    // Four pages, each turned by a touch once it has been shown long enough.
    for (int page = 0; page < 4; ++page) {
        ASSERT_TRUE(game.rt->exists<match::Qtutorial1>()) << page;
        game.steps(20);
        game.tapAt(320, 900);
        game.step();
    }
    EXPECT_FALSE(game.rt->exists<match::Qtutorial1>());
    EXPECT_EQ(game.state.pausa, 0);

    // Blast the biggest group until the match ends.
    for (int move = 0; move < 40 && !match::existeFinPartida(*game.rt); ++move) {
        game.steps(30);  // let everything settle
        Qgema* g = biggestGroup(*game.rt);
        ASSERT_NE(g, nullptr);
        const double gx = g->x, gy = g->y;
        game.tapAt(gx + 32, gy + 32);
        game.steps(15);
        game.tapAt(gx + 32, gy + 32);
        game.steps(40);
    }
    ASSERT_TRUE(game.rt->exists<match::QfinPartida1>());
    const double puntos = game.state.puntos;
    EXPECT_GE(puntos, 500) << "ten moves of the biggest group should reach the target of 500";

    // The end screen stages its lines, then the rating appears; a touch leaves to the map.
    for (int i = 0; i < 300 && !game.rt->exists<match::QvaloracionPartida>(); ++i) game.step();
    ASSERT_TRUE(game.rt->exists<match::QvaloracionPartida>());
    game.steps(20);
    platform::InputEvent down;
    down.frame = game.rt->frameNumber() + 1;
    down.kind = platform::InputEvent::Down;
    down.x = 320;
    down.y = 480;
    game.frame({down});
    game.steps(3);
    EXPECT_EQ(game.rt->sceneName(), "mapaMundi1");

    game.saves.open(progress::kSaveFile);
    EXPECT_EQ(game.saves.readReal(progress::Estrellas::kSection, progress::Estrellas::key(1), 0), 2);
    EXPECT_EQ(game.saves.readReal(progress::Desbloqueos::kSection, progress::Desbloqueos::key(2), 0), 1);
    EXPECT_GE(game.saves.readReal(progress::Coins::kSection, progress::Coins::kCantidad, 0), 5);
    EXPECT_EQ(game.saves.readReal(progress::Experiencia::kSection, progress::Experiencia::kExp, 0), puntos);
    game.saves.close();
}

}  // namespace
}  // namespace vorlen::testing
