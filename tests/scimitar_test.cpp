// The scimitar: the swipe threshold, one slash a press, what a slash removes and spends.

#include <gtest/gtest.h>

#include "board_game.hpp"
#include "pieces/estrella_bloque.hpp"
#include "pieces/explota_contador.hpp"
#include "pieces/suministro.hpp"
#include "tools/scimitar.hpp"

namespace vorlen::testing {
namespace {

using E = platform::InputEvent;

class Scimitar : public ::testing::Test {
protected:
    BoardGame game;
    void SetUp() override {
        game.load("objects\n  QparametrosIniciales 0 0\n  QScimitar 0 0\ncells 0 192\n"
                  "  ooo%BUoo\n  oooooooo\n  ########\n");
        game.state.cantScimitar = 9;
        game.state.explosiones = 10;
    }
    void swipe(double x0, double y0, double x1, double y1, bool release = true) {
        game.swipe(x0, y0, x1, y1, release);
    }
    int slashes() { return game.cues(core::kCueSlash); }
};

TEST_F(Scimitar, TheSwipeMustGoBeyond128PixelsAlongAnAxis) {
    const struct {
        double dx, dy;
        bool slash;
    } cases[] = {{128, 0, false}, {129, 0, true}, {100, 100, false}, {130, -10, true}, {0, -129, true},
                 {-129, 0, true}};
    for (const auto& c : cases) {
        const int before = slashes();
        swipe(100, 600, 100 + c.dx, 600 + c.dy);
        EXPECT_EQ(slashes() - before, c.slash ? 1 : 0) << c.dx << "," << c.dy;
        game.steps(8);  // let the slash go
    }
}

TEST_F(Scimitar, ASlashPointsAlongTheSwipe) {
    swipe(100, 600, 229, 600, false);
    auto* slash = game.rt->first<tools::QfiloScimitar>();
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(slash->x, 100);
    EXPECT_EQ(slash->y, 600);
    EXPECT_NEAR(slash->rotation, 0, 1e-9);
    EXPECT_EQ(game.state.cantScimitar, 8);
    EXPECT_EQ(game.state.explosiones, 9);
    // Holding on makes no second slash; a new press does.
    game.steps(10);
    EXPECT_EQ(slashes(), 1);
    game.frame({E{game.rt->frameNumber() + 1, E::Up, 0, 0, 0, platform::Key::Back}});
    swipe(100, 600, 100, 400);
    EXPECT_EQ(slashes(), 2);
    EXPECT_NEAR(game.rt->first<tools::QfiloScimitar>()->rotation, 90, 1e-9);
}

TEST_F(Scimitar, NothingWithoutScimitars) {
    game.state.cantScimitar = 0;
    swipe(100, 600, 300, 600);
    EXPECT_EQ(slashes(), 0);
    EXPECT_EQ(game.state.explosiones, 10);
}

TEST_F(Scimitar, ASlashAlongARowRemovesWhatItMay) {
    auto* block = game.rt->first<pieces::QestrellaBloque>();
    const platform::Handle handle = block->handle();
    swipe(4, 224, 300, 224);  // along the top row, from its first cell
    game.step();
    // Gems went with their reward; the counter-bomb and the supply stayed; the two-life block
    // lost one life to the slash and one to the gem removed beside it.
    EXPECT_EQ(game.state.numDestruidas + game.state.totalDestruidas, 5);
    EXPECT_GT(game.state.puntos, 0);
    EXPECT_TRUE(game.rt->exists<pieces::QexplotaContador>());
    EXPECT_TRUE(game.rt->exists<pieces::Qsuministro>());
    EXPECT_EQ(game.rt->find(handle), nullptr);
    // The row below and the floor are untouched.
    for (int c = 0; c < 8; ++c) EXPECT_NE(game.at(c, 2), nullptr) << c;
}

TEST_F(Scimitar, TheSlashHurtsOnlyInItsFirstFrameAndGoesAfterSix) {
    swipe(4, 224, 300, 224, false);
    auto* slash = game.rt->first<tools::QfiloScimitar>();
    ASSERT_NE(slash, nullptr);
    EXPECT_EQ(slash->hazDanyo, 0);
    const platform::Handle handle = slash->handle();
    game.debug.clearKept();
    int frames = 0;
    while (game.rt->find(handle) != nullptr && frames < 20) {
        game.step();
        ++frames;
    }
    EXPECT_EQ(frames, 3);  // six end-of-frame updates in all, three of them in swipe()
}

}  // namespace
}  // namespace vorlen::testing
