// The world map: nodes read their stars and unlocks, the cursor drags and zooms the view,
// and a tap on an unlocked node opens the level pop-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/catalogue.hpp"
#include "map_game.hpp"

namespace vorlen::testing {
namespace {

using platform::InputEvent;
using progress::Estrellas;
using progress::Mapa;

// A screen point far from every node, where a finger can go down without tapping one.
platform::Point emptySpot(MapGame& game) {
    // Candidates are screen points on a 20 pixel grid, tried row by row from the top, and the
    // first clear one wins. The answer depends on where the camera stands, so it has to be asked
    // for again once the view has moved.
    for (double sy = 200; sy < 900; sy += 20)
        for (double sx = 40; sx < 600; sx += 20) {
            bool clear = true;
            for (int n = 1; n <= menus::kCampaignBoards && clear; ++n) {
                const platform::Point p = game.discOf(n);
                // More than 90 pixels from a node's disc counts as clear; the first node nearer
                // than that ends the check of this point.
                clear = std::hypot(p.x - sx, p.y - sy) > 90;
            }
            if (clear) return {sx, sy};
        }
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and the test runs on with the corner point.
    ADD_FAILURE() << "no empty spot on the screen";
    return {0, 0};
}

// A finger goes down, moves 40 pixels up and is lifted: lifted in the last frame run.
void drag(MapGame& game) {
    // The spot is taken once, before the press, because the move that follows scrolls the nodes
    // under the finger.
    const platform::Point p = emptySpot(game);
    // Press, move and lift each get a frame of their own, so callers can count frames from the
    // lift: when this returns, the lift's frame is the last one run.
    game.frame({game.touch(InputEvent::Down, p.x, p.y)});
    game.frame({game.touch(InputEvent::Move, p.x, p.y - 40)});
    game.frame({game.touch(InputEvent::Up, 0, 0)});
}

TEST(WorldMap, AFreshSaveUnlocksOnlyBoardOneAndCountsNoStars) {
    MapGame game;
    game.startMap();
    ASSERT_EQ(game.rt->count<menus::QnivelBola>(), 89);
    // The locked picture is looked up by name, then compared by index with what each node shows.
    const int locked = game.rt->devices().sprites.find("Qspr_sinNivel");
    for (const content::Nivel& record : content::levels()) {
        const menus::QnivelBola* n = game.node(record.numero);
        ASSERT_NE(n, nullptr) << "board " << record.numero;
        // Each node carries its record and keeps its zone's frame, locked or not.
        EXPECT_DOUBLE_EQ(n->objetivoPuntos, record.objetivoPuntos);
        EXPECT_DOUBLE_EQ(n->tipoJuego, record.tipoJuego);
        EXPECT_DOUBLE_EQ(n->numTipo, record.numTipo);
        EXPECT_EQ(n->frame, record.zona) << "board " << record.numero;
        if (record.numero == 1) {
            EXPECT_DOUBLE_EQ(n->desbloqueado, 1);
            EXPECT_FALSE(n->locked());
            EXPECT_NE(n->sprite(), locked);
        } else {
            EXPECT_DOUBLE_EQ(n->desbloqueado, 0) << "board " << record.numero;
            EXPECT_TRUE(n->locked());
            EXPECT_EQ(n->sprite(), locked);
        }
    }
    // The total is two stars for each of the 89 boards: 2 x 89 = 178.
    EXPECT_TRUE(game.drewText("0 / 178"));
    EXPECT_TRUE(game.drewText("?"));
    EXPECT_DOUBLE_EQ(game.state.estrellasConseguidas, 0);
}

TEST(WorldMap, NodesCarryTheirMissionsFromTheCatalogue) {
    MapGame game;
    game.startMap();
    // Board 89: collect 99 cyan gems, and ten moves of 8 gems or more.
    const menus::QnivelBola* n = game.node(89);
    // The first mission is kind 1 with amount 99, the second kind 0 with amount 10. Since 0 is
    // itself a mission kind, the missing third mission is told by its amount of 0.
    EXPECT_DOUBLE_EQ(n->mision1, 1);
    EXPECT_DOUBLE_EQ(n->cantMision1, 99);
    EXPECT_DOUBLE_EQ(n->mision2, 0);
    EXPECT_DOUBLE_EQ(n->cantMision2, 10);
    EXPECT_DOUBLE_EQ(n->cantMision3, 0);
}

TEST(WorldMap, TheStarsOfUnlockedBoardsAddUpAndLockedOnesDrawNone) {
    MapGame game;
    // Board 1 needs no unlock key, so its 2 stars count at once; board 3 adds 1 with its key, and
    // the 2 of board 5 stay out: 2 + 1 = 3.
    game.save(Estrellas::kSection, Estrellas::key(1), 2);
    game.save(Estrellas::kSection, Estrellas::key(3), 1);
    game.unlock(3);
    // Stars of a board whose unlock key is missing do not count.
    game.save(Estrellas::kSection, Estrellas::key(5), 2);
    game.startMap();
    EXPECT_DOUBLE_EQ(game.node(3)->estrellas, 1);
    EXPECT_DOUBLE_EQ(game.state.estrellasConseguidas, 3);
    EXPECT_TRUE(game.drewText("3 / 178"));

    const int stars = game.rt->devices().sprites.find("Qspr_nivelEstrellas");
    // -1 stands for no star picture drawn at that node, which tells it apart from a picture drawn
    // with frame 0.
    int drawnFor3 = -1, drawnFor5 = -1;
    for (const auto& e : game.picture()) {
        if (e.kind != platform::RecordingCanvas::Entry::Sprite || e.sprite.sprite != stars)
            continue;
        // A star picture is matched to its node by position, as it is drawn at the node's own x
        // and y.
        if (e.sprite.x == game.node(3)->x && e.sprite.y == game.node(3)->y)
            drawnFor3 = e.sprite.frame;
        if (e.sprite.x == game.node(5)->x && e.sprite.y == game.node(5)->y)
            drawnFor5 = e.sprite.frame;
    }
    EXPECT_EQ(drawnFor3, 1);
    EXPECT_EQ(drawnFor5, -1);
}

TEST(WorldMap, TheCursorStartsWhereTheMapWasLeft) {
    {
        // This first game has no saved position, so the cursor stays where the map places it; -1
        // is what reading the absent key gives. The block ends the game before the second one is
        // built.
        MapGame game;
        game.startMap();
        const double placedX = game.cursor().x, placedY = game.cursor().y;
        EXPECT_DOUBLE_EQ(game.saved(Mapa::kSection, Mapa::kXx), -1)
            << "nothing is written at start";
        // The view is centred on the cursor.
        EXPECT_DOUBLE_EQ(game.rt->camera().x + 320, placedX);
        EXPECT_DOUBLE_EQ(game.rt->camera().y + 480, placedY);
    }
    MapGame game;
    game.save(Mapa::kSection, std::string(Mapa::kXx), 500);
    game.save(Mapa::kSection, std::string(Mapa::kYy), 3000);
    game.startMap();
    EXPECT_DOUBLE_EQ(game.cursor().x, 500);
    EXPECT_DOUBLE_EQ(game.cursor().y, 3000);
    EXPECT_DOUBLE_EQ(game.cursor().posXini, 500);
    // The camera's x and y are the view's top left corner, half a view of 640 by 960 from the
    // cursor: 500 - 320 = 180 and 3000 - 480 = 2520.
    EXPECT_DOUBLE_EQ(game.rt->camera().x, 180);
    EXPECT_DOUBLE_EQ(game.rt->camera().y, 2520);
}

TEST(WorldMap, ANodeTapWaitsFiveFramesAfterADragIsLifted) {
    // The frame of the press, counted from the frame the finger was lifted.
    for (int k = 1; k <= 6; ++k) {
        // Each press gets a new game, so a pop-up opened or a wait begun by an earlier press
        // cannot affect the next.
        MapGame game;
        game.startMap();
        drag(game);
        // With k - 1 idle frames after the lift, the press falls in frame k: at k = 4 three frames
        // have passed and the tap is ignored, at k = 5 four have passed and it opens the pop-up.
        game.frames(k - 1);
        game.tapNode(1);
        EXPECT_EQ(game.rt->exists<menus::QmenuNivel>(), k >= 5) << "press " << k << " frames after";
    }
}

TEST(WorldMap, LockedNodesOpenNothingButShakeAndPlayTheirCue) {
    MapGame game;
    game.startMap();
    // The idle frames rule out a wait like the one after a drag as the reason the pop-up stays
    // shut.
    game.frames(5);
    menus::QnivelBola& locked = *game.node(2);
    const double x = locked.x;
    // Starting the map may already have made calls, so the count taken here marks where the tap's
    // own sounds begin.
    const size_t sounds = game.soundOut.calls.size();
    game.tapNode(2);
    EXPECT_FALSE(game.rt->exists<menus::QmenuNivel>());
    EXPECT_EQ(game.state.destino, "");
    EXPECT_DOUBLE_EQ(game.saved(Mapa::kSection, Mapa::kXx), -1);
    EXPECT_EQ(std::vector<std::string>(game.soundOut.calls.begin() + static_cast<long>(sounds),
                                       game.soundOut.calls.end()),
              std::vector<std::string>{"sound 14 10"});
    // The picture swings to both sides and comes to rest; the node itself never moves.
    double leftmost = 0, rightmost = 0;
    // The offset is read before each frame runs, so the first reading is the one right after the
    // tap. The two extra frames let the shake run out before the final check for rest.
    for (int i = 0; i < menus::QnivelBola::kShakeFrames + 2; ++i) {
        leftmost = std::min(leftmost, locked.shakeOffset());
        rightmost = std::max(rightmost, locked.shakeOffset());
        EXPECT_EQ(locked.x, x);
        game.frame();
    }
    EXPECT_LT(leftmost, -2);
    EXPECT_GT(rightmost, 2);
    EXPECT_EQ(locked.shakeOffset(), 0);
}

TEST(WorldMap, ALockedNodeStaysStillWhenADragEndsOnIt) {
    MapGame game;
    game.startMap();
    drag(game);
    // Counted after the drag, so that the tap alone is measured. That tap comes in the first frame
    // after the lift, still inside the wait, and must bring neither shake nor cue.
    const size_t sounds = game.soundOut.calls.size();
    game.tapNode(2);
    EXPECT_EQ(game.node(2)->shakeOffset(), 0);
    EXPECT_EQ(game.soundOut.calls.size(), sounds);
}

TEST(WorldMap, ANodeTapHandsItsBoardToThePopupAndCentresTheView) {
    // Board 20 appears in both languages so that the word alone differs; the other boards check
    // that the number follows the node tapped.
    struct Case {
        int board;
        const char* language;
        const char* destino;
    } cases[] = {{20, "es", "Nivel 20"},
                 {20, "en", "Level 20"},
                 {16, "es", "Nivel 16"},
                 {89, "en", "Level 89"}};
    for (const Case& c : cases) {
        MapGame game;
        game.unlock(c.board);
        // Left on the board's node, zoomed out before the tap.
        const platform::Point at = menus::nodePosition(c.board);
        game.save(Mapa::kSection, std::string(Mapa::kXx), at.x);
        game.save(Mapa::kSection, std::string(Mapa::kYy), at.y);
        game.startMap(c.language);
        // At 1.5 the view is 960 by 1440. The tap must bring the camera back to 640 by 960 while
        // the cursor keeps its factor, which is why the two are checked apart below.
        game.cursor().v_scale = 1.5;
        game.frames(5);
        const menus::QnivelBola& n = *game.node(c.board);
        game.tapNode(c.board);
        SCOPED_TRACE(c.destino);
        ASSERT_TRUE(game.rt->exists<menus::QmenuNivel>());
        EXPECT_EQ(game.state.destino, c.destino);
        EXPECT_DOUBLE_EQ(game.state.objetivoPuntos, n.objetivoPuntos);
        EXPECT_DOUBLE_EQ(static_cast<int>(game.state.tipoJuego), n.tipoJuego);
        EXPECT_DOUBLE_EQ(game.state.numTipo, n.numTipo);
        EXPECT_DOUBLE_EQ(game.state.mission(1).mision, n.mision1);
        EXPECT_DOUBLE_EQ(game.state.mission(1).cantMision, n.cantMision1);
        EXPECT_DOUBLE_EQ(game.state.mission(2).mision, n.mision2);
        EXPECT_DOUBLE_EQ(game.state.mission(2).cantMision, n.cantMision2);
        // The saved position is the node's own, not the clamped point where the cursor ends up.
        EXPECT_DOUBLE_EQ(game.saved(Mapa::kSection, Mapa::kXx), n.x);
        EXPECT_DOUBLE_EQ(game.saved(Mapa::kSection, Mapa::kYy), n.y);
        // The cursor stands on the node, kept far enough from the map's edges for the view.
        const double cx = std::clamp(n.x, 320.0, menus::kMapWidth - 320);
        // The limits are half a view from each edge. A node at y = 200, say, would put the cursor
        // at 480 and the camera at 0, where the unclamped point would give -280, above the map.
        const double cy = std::clamp(n.y, 480.0, menus::kMapHeight - 480);
        EXPECT_DOUBLE_EQ(game.cursor().x, cx);
        EXPECT_DOUBLE_EQ(game.cursor().y, cy);
        const platform::Camera& cam = game.rt->camera();
        EXPECT_DOUBLE_EQ(cam.viewWidth, 640);
        EXPECT_DOUBLE_EQ(cam.viewHeight, 960);
        EXPECT_DOUBLE_EQ(cam.marginX, 320);
        EXPECT_DOUBLE_EQ(cam.marginY, 480);
        EXPECT_DOUBLE_EQ(cam.x, cx - 320);
        EXPECT_DOUBLE_EQ(cam.y, cy - 480);
        EXPECT_DOUBLE_EQ(game.cursor().v_scale, 1.5) << "the zoom factor survives the tap";
    }
}

TEST(WorldMap, BoardOneOnTheEdgeCentresTheViewOnTheClampedPoint) {
    MapGame game;
    game.startMap();
    game.frames(5);
    game.tapNode(1);
    ASSERT_TRUE(game.rt->exists<menus::QmenuNivel>());
    // Board 1 lies less than half a view from the bottom edge, so the cursor stops at the limit,
    // and a view of 960 centred there ends exactly on the map's edge.
    EXPECT_DOUBLE_EQ(game.cursor().y, menus::kMapHeight - 480);
    EXPECT_LE(game.rt->view().bottom, menus::kMapHeight);
}

TEST(WorldMap, APinchZoomsBetweenHalfAndOneAndAHalfTimesTheView) {
    MapGame game;
    game.startMap();
    // Both fingers act in the same frame, level with each other and evenly spread about x = 320,
    // so the gap is exactly the distance between them.
    auto pinch = [&](double gap, bool fingersGoDown) {
        const InputEvent::Kind kind = fingersGoDown ? InputEvent::Down : InputEvent::Move;
        game.frame(
            {game.touch(kind, 320 - gap / 2, 480, 0), game.touch(kind, 320 + gap / 2, 480, 1)});
    };
    pinch(200, true);
    EXPECT_DOUBLE_EQ(game.cursor().v_dist, 200);
    EXPECT_DOUBLE_EQ(game.cursor().v_scale, 1);
    struct Step {
        // The scale is the distance kept at the press divided by the present gap, held between 0.5
        // and 1.5: 200 / 400 = 0.5, 200 / 800 = 0.25 held at 0.5, 200 / 250 = 0.8, 200 / 100 = 2
        // held at 1.5. The step from 800 to 250 shows that a held value leaves no trace in later
        // ones.
        double gap, scale;
    } steps[] = {{400, 0.5}, {800, 0.5}, {250, 0.8}, {100, 1.5}, {20, 1.5}};
    for (const Step& s : steps) {
        pinch(s.gap, false);
        SCOPED_TRACE(s.gap);
        EXPECT_DOUBLE_EQ(game.cursor().v_scale, s.scale);
        const platform::Camera& cam = game.rt->camera();
        EXPECT_DOUBLE_EQ(cam.viewWidth, 640 * s.scale);
        EXPECT_DOUBLE_EQ(cam.viewHeight, 960 * s.scale);
        EXPECT_DOUBLE_EQ(cam.marginX, 320 * s.scale);
        EXPECT_DOUBLE_EQ(cam.marginY, 480 * s.scale);
    }
    // Both fingers up, then a new pinch: it starts from the zoom reached.
    game.frame({game.touch(InputEvent::Up, 0, 0, 0), game.touch(InputEvent::Up, 0, 0, 1)});
    pinch(200, true);
    EXPECT_DOUBLE_EQ(game.cursor().v_scale, 1.5);
    // The press stores gap times current scale, 200 x 1.5 = 300, so the first division, 300 / 200,
    // gives 1.5 again and the view does not jump.
    EXPECT_DOUBLE_EQ(game.cursor().v_dist, 300);
    // At its widest the view shows the whole width of the map.
    EXPECT_DOUBLE_EQ(game.rt->view().left, 0);
    EXPECT_DOUBLE_EQ(game.rt->view().right, menus::kMapWidth);
}

TEST(WorldMap, TheMapFollowsTheFingerByTwiceItsTravel) {
    MapGame game;
    // A start well inside the map keeps the edge limits from shortening the move under test.
    game.save(Mapa::kSection, std::string(Mapa::kXx), 480);
    game.save(Mapa::kSection, std::string(Mapa::kYy), 3000);
    game.startMap();
    const platform::Point p = emptySpot(game);
    game.frame({game.touch(InputEvent::Down, p.x, p.y)});
    game.frame({game.touch(InputEvent::Move, p.x + 3, p.y + 30)});
    // Finger down the screen: the cursor goes up the map; 3 pixels across is not enough.
    EXPECT_DOUBLE_EQ(game.cursor().y, 2940);
    EXPECT_DOUBLE_EQ(game.cursor().x, 480);
    EXPECT_DOUBLE_EQ(game.cursor().cambio, 1);
    // The next frame only re-anchors.
    game.frame({game.touch(InputEvent::Move, p.x + 3, p.y + 60)});
    // The finger has gone down another 30 pixels, which would give 2880 if this frame moved the
    // cursor too; cambio going from 1 back to 0 marks the frame that takes a new anchor instead.
    EXPECT_DOUBLE_EQ(game.cursor().y, 2940);
    EXPECT_DOUBLE_EQ(game.cursor().cambio, 0);
}

TEST(WorldMap, WhileThePopupIsOpenTheMapStandsStill) {
    MapGame game;
    // Board 2 is unlocked so that the last tap would open its level if the map still listened; a
    // locked node would prove nothing.
    game.unlock(2);
    game.startMap();
    game.frames(5);
    game.tapNode(1);
    ASSERT_EQ(game.rt->count<menus::QmenuNivel>(), 1);
    // Read after the tap, since the tap itself moves the cursor to its node.
    const double x = game.cursor().x, y = game.cursor().y, contador = game.cursor().contador;
    const platform::Point p = emptySpot(game);
    game.frame({game.touch(InputEvent::Down, p.x, p.y)});
    game.frame({game.touch(InputEvent::Move, p.x - 100, p.y + 100)});
    game.frame({game.touch(InputEvent::Move, p.x - 200, p.y + 200)});
    game.frame({game.touch(InputEvent::Up, 0, 0)});
    // The gap shrinks from 240 to 40, which on a live map would zoom out to the 1.5 limit and a
    // view 960 wide.
    game.frame(
        {game.touch(InputEvent::Down, 200, 480, 0), game.touch(InputEvent::Down, 440, 480, 1)});
    game.frame(
        {game.touch(InputEvent::Move, 300, 480, 0), game.touch(InputEvent::Move, 340, 480, 1)});
    game.frame({game.touch(InputEvent::Up, 0, 0, 0), game.touch(InputEvent::Up, 0, 0, 1)});
    EXPECT_DOUBLE_EQ(game.cursor().x, x);
    EXPECT_DOUBLE_EQ(game.cursor().y, y);
    EXPECT_DOUBLE_EQ(game.cursor().contador, contador);
    EXPECT_DOUBLE_EQ(game.rt->camera().viewWidth, 640);
    game.tapNode(2);
    EXPECT_EQ(game.rt->count<menus::QmenuNivel>(), 1);
    // The board handed over is still the first one, so the second tap neither stacked a pop-up nor
    // changed the level behind the open one.
    EXPECT_EQ(game.state.destino, "Nivel 1");
}

TEST(WorldMap, TheMapStartsItsMenuMusic) {
    MapGame game;
    game.startMap();
    EXPECT_DOUBLE_EQ(game.state.sonidoFX, 1);
    // The music may come anywhere among the recorded calls, so other sounds at the start do not
    // matter.
    EXPECT_NE(std::find(game.soundOut.calls.begin(), game.soundOut.calls.end(), "music 8"),
              game.soundOut.calls.end());
}

}  // namespace
}  // namespace vorlen::testing
