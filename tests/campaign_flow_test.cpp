// A campaign board played from start to rating the way a person plays it: pass the booster
// menu, turn the tutorial's pages, blast the biggest group until the match ends, watch the
// end screen, touch the rating, and find the star, the coins, the unlock and the experience in
// the save file.

#include <gtest/gtest.h>

#include <set>

#include "board_game.hpp"
#include "core/cell_index.hpp"
#include "match/boosters.hpp"
#include "match/end_screens.hpp"
#include "match/tutorial.hpp"
#include "match/rating.hpp"
#include "menus/world_map.hpp"
#include "menus/popups.hpp"
#include "menus/title_screen.hpp"
#include "menus/board_handoff.hpp"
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
        for (const core::Neighbour& v : core::kNeighbours) {
            Qgema* n = core::piezaEnCelda(rt, g->x + v.dx, g->y + v.dy);
            if (n != nullptr && n->tipo == core::PieceKind::Piece && n->color == g->color &&
                n->color != core::kSpecialColour && n->y >= 0 && !seen.count(n)) {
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
        if (g.tipo != core::PieceKind::Piece || g.color == core::kSpecialColour || g.y < 192)
            return;
        const int n = groupSize(rt, g);
        if (n > size) {
            size = n;
            best = &g;
        }
    });
    return best;
}

// Taps the middle of an object's picture, through the camera unless it stands on the screen.
void tapObject(BoardGame& game, const platform::Object& o) {
    platform::Box b;
    ASSERT_TRUE(o.box(b)) << o.type().name;
    double x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
    const platform::Camera& cam = game.rt->camera();
    if (!o.screenSpace && cam.enabled) {
        x = (x - cam.x) * cam.scale();
        y = (y - cam.y) * cam.scale();
    }
    game.tapAt(x, y);
}

// The first live object of the type named, or nullptr.
const platform::Object* objectNamed(BoardGame& game, const std::string& type) {
    for (const platform::Object* o : game.rt->objectsInOrder())
        if (type == o->type().name) return o;
    return nullptr;
}

// Board 1 on a new save, to the rating's touch: turn the four pages (the booster menu waits
// for a tutorial not yet read), pass the menu, blast the biggest group until the match ends,
// wait for the rating, touch it.
void playBoardOne(BoardGame& game, double& puntos) {
    EXPECT_FALSE(game.rt->exists<match::QboostPass>());
    for (int page = 0; page < 4; ++page) {
        ASSERT_TRUE(game.rt->exists<match::Qtutorial1>()) << page;
        game.steps(20);
        game.tapAt(320, 900);
        game.step();
    }
    EXPECT_FALSE(game.rt->exists<match::Qtutorial1>());
    EXPECT_EQ(game.state.pausa, 1);  // the menu holds the board now
    game.steps(40);
    auto* pass = game.rt->first<match::QboostPass>();
    ASSERT_NE(pass, nullptr);
    tapObject(game, *pass);
    game.steps(20);
    EXPECT_FALSE(game.rt->exists<match::QBoosters>());
    EXPECT_EQ(game.state.pausa, 0);
    for (int move = 0; move < 40 && !match::endScreenExists(*game.rt); ++move) {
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
    puntos = game.state.puntos;
    EXPECT_GE(puntos, 500) << "ten moves of the biggest group should reach the target of 500";
    for (int i = 0; i < 300 && !game.rt->exists<match::QvaloracionPartida>(); ++i) game.step();
    ASSERT_TRUE(game.rt->exists<match::QvaloracionPartida>());
    game.steps(20);
    game.tapAt(320, 480);
    game.steps(3);
}

void expectBoardOneRewards(BoardGame& game, double puntos) {
    game.saves.open(progress::kSaveFile);
    EXPECT_EQ(game.saves.readReal(progress::Estrellas::kSection, progress::Estrellas::key(1), 0), 2);
    EXPECT_EQ(game.saves.readReal(progress::Desbloqueos::kSection, progress::Desbloqueos::key(2), 0), 1);
    EXPECT_GE(game.saves.readReal(progress::Coins::kSection, progress::Coins::kCantidad, 0), 5);
    EXPECT_EQ(game.saves.readReal(progress::Experiencia::kSection, progress::Experiencia::kExp, 0), puntos);
    game.saves.close();
}

TEST(CampaignFlow, BoardOneFromTheBoosterMenuToTheRating) {
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "every tap a press and release in one frame" : "taps over two frames");
        BoardGame game;
        game.quickClicks = quick;
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_TRUE(menus::buildScenes(game.scenes, game.types, VORLEN_TEST_ASSET_DIR, warnings, error));
        game.language.setOverride("en");
        game.start("roomPrueba");
        ASSERT_TRUE(menus::handOverBoard(*game.rt, "Nivel1", error)) << error;
        game.rt->gotoScene("Nivel1");
        game.step();
        double puntos = 0;
        playBoardOne(game, puntos);
        EXPECT_EQ(game.rt->sceneName(), "mapaMundi1");
        expectBoardOneRewards(game, puntos);
    }
}

TEST(CampaignFlow, FromTheTitleThroughTheMapAndBackWithBoardTwoOpen) {
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "every tap a press and release in one frame" : "taps over two frames");
        BoardGame game;
        game.quickClicks = quick;
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_TRUE(menus::buildScenes(game.scenes, game.types, VORLEN_TEST_ASSET_DIR, warnings, error));
        game.language.setOverride("es");
        game.start("Inicio");
        game.steps(30);  // the title's opening wipe goes
        const platform::Object* campaign = objectNamed(game, "Qcampa");
        ASSERT_NE(campaign, nullptr);
        tapObject(game, *campaign);
        game.step();
        ASSERT_EQ(game.rt->sceneName(), "mapaMundi1");
        game.steps(30);
        EXPECT_EQ(game.state.estrellasConseguidas, 0);
        menus::QnivelBola* first = nullptr;
        for (auto* n : game.rt->all<menus::QnivelBola>())
            if (n->numero() == 1) first = n;
        ASSERT_NE(first, nullptr);
        tapObject(game, *first);
        game.steps(40);  // the pop-up slides in
        const platform::Object* play = objectNamed(game, "QmenuJugar");
        ASSERT_NE(play, nullptr);
        tapObject(game, *play);
        game.steps(2);
        ASSERT_EQ(game.rt->sceneName(), "Nivel1");
        double puntos = 0;
        playBoardOne(game, puntos);
        ASSERT_EQ(game.rt->sceneName(), "mapaMundi1");
        game.steps(5);
        expectBoardOneRewards(game, puntos);
        EXPECT_EQ(game.state.estrellasConseguidas, 2);
        for (auto* n : game.rt->all<menus::QnivelBola>()) {
            if (n->numero() == 2) {
                EXPECT_EQ(n->desbloqueado, 1);
            }
        }
    }
}

}  // namespace
}  // namespace vorlen::testing
