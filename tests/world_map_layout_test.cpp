// The world map's own layout at the default zoom: the map reopens on the node of the last
// board tapped, and in that view the node and the next board's node stand whole on the
// screen, clear of the star counter and the MENU button; the trail climbs node by node.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "map_game.hpp"
#include "menus/navigation.hpp"
#include "platform/sprites.hpp"

namespace vorlen::testing {
namespace {

using platform::Box;

// Where an object's picture lies, in scene coordinates (screen coordinates for an object
// fixed on the screen).
Box pictureOf(const platform::Object& o) {
    const platform::SpriteInfo* info = o.spriteInfo();
    if (info == nullptr) return {o.x, o.y, o.x, o.y};
    const double left = o.x - info->originX, top = o.y - info->originY;
    return {left, top, left + info->width, top + info->height};
}

bool overlaps(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string describe(const Box& b) {
    std::ostringstream out;
    out << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
    return out.str();
}

// The map as it opens after board `board`: the cursor restored onto its node, at zoom 1; on a
// fresh save (board 0) the cursor stands where the map places it. A locked node's picture is
// the size of an open one's.
struct OpenedOn : MapGame {
    explicit OpenedOn(int board) {
        if (board > 0) {
            const platform::Point at = menus::nodePosition(board);
            save(progress::Mapa::kSection, std::string(progress::Mapa::kXx), at.x);
            save(progress::Mapa::kSection, std::string(progress::Mapa::kYy), at.y);
        }
        // The first picture already shows the view: the cursor places the camera as it is made.
        start("mapaMundi1");
    }
    // A node's picture on the screen, through the camera as it stands.
    Box onScreen(int board) const {
        const Box b = pictureOf(*node(board));
        const platform::Point a = MapGame::onScreen(b.left, b.top);
        const platform::Point z = MapGame::onScreen(b.right, b.bottom);
        return {a.x, a.y, z.x, z.y};
    }
    // What is wrong with a node in this view: off the screen, or under what is fixed on it.
    std::string fault(int board) const {
        const Box b = onScreen(board);
        if (b.left < 0 || b.top < 0 || b.right > platform::Runtime::kScreenWidth ||
            b.bottom > platform::Runtime::kScreenHeight)
            return "cut off at the screen's edge at " + describe(b);
        const Box counter = pictureOf(*rt->first<menus::QestrellaMapaMundi>());
        if (overlaps(b, counter)) return "under the star counter at " + describe(b);
        const Box menu = pictureOf(*rt->first<menus::QvolverMenu>());
        if (overlaps(b, menu)) return "under the MENU button at " + describe(b);
        return "";
    }
};

TEST(WorldMapLayout, TheFixedPicturesStandWhereTheMapPlacesThem) {
    OpenedOn game(1);
    const auto* counter = game.rt->first<menus::QestrellaMapaMundi>();
    const auto* menu = game.rt->first<menus::QvolverMenu>();
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(counter->screenSpace && menu->screenSpace);
    EXPECT_DOUBLE_EQ(counter->x, menus::kStarCounter.x);
    EXPECT_DOUBLE_EQ(counter->y, menus::kStarCounter.y);
    EXPECT_DOUBLE_EQ(menu->x, menus::kMenuButton.x);
    EXPECT_DOUBLE_EQ(menu->y, menus::kMenuButton.y);
    EXPECT_NE(counter->spriteInfo(), nullptr);
    EXPECT_NE(menu->spriteInfo(), nullptr);
}

TEST(WorldMapLayout, AFreshMapOpensWithTheFirstBoardsInClearView) {
    OpenedOn game(0);
    EXPECT_EQ(game.fault(1), "");
    EXPECT_EQ(game.fault(2), "");
}

TEST(WorldMapLayout, TheMapOpensOnEachNodeWithItAndTheNextNodeInClearView) {
    for (int n = 1; n <= menus::kCampaignBoards; ++n) {
        OpenedOn game(n);
        const platform::Camera& camera = game.rt->camera();
        ASSERT_DOUBLE_EQ(camera.viewWidth, menus::kViewWidth);
        ASSERT_DOUBLE_EQ(camera.viewHeight, menus::kViewHeight);
        // The view stays on the map: it scrolls, but never past the map's edges.
        EXPECT_GE(camera.x, 0);
        EXPECT_GE(camera.y, 0);
        EXPECT_LE(camera.x + camera.viewWidth, menus::kMapWidth);
        EXPECT_LE(camera.y + camera.viewHeight, menus::kMapHeight);
        EXPECT_EQ(game.fault(n), "") << "board " << n << ", in its own view";
        if (n < menus::kCampaignBoards) {
            EXPECT_EQ(game.fault(n + 1), "") << "board " << n + 1 << ", in the view of board " << n;
        }
    }
}

TEST(WorldMapLayout, TheTrailClimbsNodeByNode) {
    auto disc = [](int n) {
        const platform::Point p = menus::nodePosition(n);
        return platform::Point{p.x + menus::kNodeCentreX, p.y + menus::kNodeCentreY};
    };
    auto distance = [&](int a, int b) {
        return std::hypot(disc(a).x - disc(b).x, disc(a).y - disc(b).y);
    };
    for (int n = 1; n < menus::kCampaignBoards; ++n) {
        EXPECT_LT(disc(n + 1).y, disc(n).y) << "board " << n + 1 << " stands above board " << n;
        // The next board is the nearest one ahead, so the eye follows the numbers in order.
        for (int m = n + 2; m <= menus::kCampaignBoards; ++m)
            EXPECT_LT(distance(n, n + 1), distance(n, m)) << "from board " << n << ", board " << m
                                                          << " stands nearer than " << n + 1;
    }
    // No two nodes' pictures overlap.
    MapGame game;
    game.startMap();
    for (int a = 1; a <= menus::kCampaignBoards; ++a)
        for (int b = a + 1; b <= menus::kCampaignBoards; ++b)
            EXPECT_FALSE(overlaps(pictureOf(*game.node(a)), pictureOf(*game.node(b))))
                << "boards " << a << " and " << b;
}

}  // namespace
}  // namespace vorlen::testing
