// The runtime's ordering rules: the stage order of a frame, creation order within a stage,
// creation and removal handlers, deferred scene changes, and the object queries.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <optional>

#include "platform/canvas.hpp"
#include "test_game.hpp"

namespace vorlen::testing {
namespace {

using platform::Key;
using platform::Object;
using platform::Runtime;

// Shared by the handlers, which have no access to the fixture, and by the tests that compare it.
// It outlives a single test, so SetUp empties it. Many tests clear it again after starting a
// scene, to drop the creation entries before the part they compare.
std::vector<std::string> journal;

// Writes every handler it runs to the journal, with its tag.
class Logger : public Object {
    VORLEN_OBJECT(Logger, Object)
public:
    // Stays "?" until a scene setting or the test replaces it, so an entry ending in "?" comes
    // from an object nobody tagged, such as the one Maker creates at start.
    std::string tag = "?";
    void onCreate() override {
        // The picture gives the object its box, 64 by 64 from its position. Taps, collisions,
        // rectangle queries and overlaps in the tests below are worked out from that size.
        setSprite("cell");
        // Carries no tag because the handler runs before the tag is assigned, whether by a scene
        // setting or by make().
        journal.push_back("create");
    }
    void onUpdate() override { journal.push_back("update " + tag); }
    void onEndUpdate() override { journal.push_back("end " + tag); }
    void onDraw(platform::Canvas&) override { journal.push_back("draw " + tag); }
    void onDrawScreen(platform::Canvas&) override { journal.push_back("screen " + tag); }
    void onDrawOverlay(platform::Canvas&) override { journal.push_back("overlay " + tag); }
    void onTap() override { journal.push_back("tap " + tag); }
    void onPress(int t) override { journal.push_back("press" + std::to_string(t) + " " + tag); }
    void onRelease(int t) override { journal.push_back("release" + std::to_string(t) + " " + tag); }
    void onKey(Key k) override { journal.push_back(std::string("key ") + platform::keyName(k) + " " + tag); }
    void onRemove() override { journal.push_back("remove " + tag); }
    // Returning false for an unknown name is what leads to the "has no field" message checked
    // below. The name is compared before the value is taken, so the number given to "nope" doesn't
    // reach std::get, which throws when the value holds another type.
    bool setField(std::string_view name, const platform::Value& v) override {
        if (name != "tag") return false;
        tag = std::get<std::string>(v);
        journal.push_back("set " + tag);
        return true;
    }
};

// A family member of Logger.
class Child final : public Logger {
    VORLEN_OBJECT(Child, Logger)
};

class Collider final : public Logger {
    VORLEN_OBJECT(Collider, Logger)
public:
    void onCreate() override {
        Logger::onCreate();
        // Only Child is asked for, so a plain Logger lying on the same spot causes no collision
        // entry. The base handler has to run first in this method, or the Collider would have
        // neither picture nor "create" entry.
        collideWith<Child>();
    }
    void onCollision(Object& other) override {
        // The cast relies on onCreate registering Child alone, which derives from Logger.
        // Registering a type outside that family would make it undefined behaviour.
        journal.push_back("collide " + tag + " " + static_cast<Logger&>(other).tag);
    }
};

class RuntimeTest : public ::testing::Test {
protected:
    // Scene definitions name their types as text, so these must be registered before a scene using
    // them starts. Maker, Leaver and ClipProbe are added by the tests that use them.
    void SetUp() override {
        journal.clear();
        game.types.add<Logger>("Logger");
        game.types.add<Child>("Child");
        game.types.add<Collider>("Collider");
    }
    // Creates the object directly, without a scene definition. onCreate has finished when create
    // returns, and the tag is assigned without setField, so the journal gains "create" but no
    // "set" entry.
    Logger& make(double x, double y, const std::string& tag) {
        auto& o = game.rt->create<Logger>(x, y);
        o.tag = tag;
        return o;
    }
    TestGame game;
};

// Positions decide who appears in the expected list. The touch at (10, 10) lies in the cells of a
// and c, which start at (0, 0), but not in k's, which starts at (32, 32); so k gets the press,
// which goes to all three, but no tap. The cells of c and k share the square from 32 to 64, hence
// "collide c k".
TEST_F(RuntimeTest, AFrameRunsItsStagesInOrder) {
    auto& s = game.scene("A");
    s.objects.push_back({"Logger", 0, 0, {{"tag", std::string("a")}}, {}, "test"});
    s.objects.push_back({"Collider", 0, 0, {{"tag", std::string("c")}}, {}, "test"});
    s.objects.push_back({"Child", 32, 32, {{"tag", std::string("k")}}, {}, "test"});
    game.start("A");
    journal.clear();
    // The Key::Back here only fills the last field of a touch event: the expected journal holds
    // "key space" and no entry for Back.
    platform::InputEvent down{1, platform::InputEvent::Down, 10, 10, 0, Key::Back};
    platform::InputEvent key{1, platform::InputEvent::KeyDown, 0, 0, 0, Key::Space};
    game.frame({down, key});
    const std::vector<std::string> expected = {
        "tap a",     "tap c",    "press0 a", "press0 c", "press0 k",   "key space a",
        "key space c", "key space k", "update a", "update c", "update k", "collide c k",
        "end a",     "end c",    "end k",    "draw a",   "draw c",     "draw k",
        "screen a",  "screen c", "screen k"};
    EXPECT_EQ(journal, expected);
}

// The three definitions run one after another, not in passes: create, fields, then the optional
// function, before the next object begins. The third object is still created although its field is
// refused, and the message starts with the text given last in its definition.
TEST_F(RuntimeTest, SceneSettingsRunRightAfterEachCreation) {
    auto& s = game.scene("A");
    s.objects.push_back({"Logger", 0, 0, {{"tag", std::string("a")}}, [](Object&) { journal.push_back("init"); }, "t"});
    s.objects.push_back({"Logger", 0, 0, {{"tag", std::string("b")}}, {}, "t"});
    s.objects.push_back({"Logger", 0, 0, {{"nope", 1.0}}, {}, "Board.txt:7"});
    game.start("A");
    EXPECT_EQ(journal, (std::vector<std::string>{"create", "set a", "init", "create", "set b", "create"}));
    ASSERT_FALSE(game.debug.kept().empty());
    EXPECT_EQ(game.debug.kept().back(), "Board.txt:7: Logger has no field nope");
}

// Creates a Logger inside its own creation handler and writes what it saw.
class Maker final : public Object {
    VORLEN_OBJECT(Maker, Object)
public:
    // The nested create runs the Logger's own handler before it returns, so "create" falls between
    // the two entries written here, and the new object already counts as alive.
    void onCreate() override {
        journal.push_back("maker begins");
        auto& made = rt().create<Logger>(0, 0);
        journal.push_back("made " + std::to_string(rt().count<Logger>()) + " " +
                          (made.alive() ? "alive" : "dead"));
    }
    void onUpdate() override {
        // Objects created during a stage first run in the next stage.
        rt().create<Logger>(0, 0).tag = "late";
    }
};

TEST_F(RuntimeTest, CreationRunsInsideTheCreatorAndNewObjectsWaitForTheNextStage) {
    game.types.add<Maker>("Maker");
    game.scene("A").objects.push_back({"Maker", 0, 0, {}, {}, "t"});
    game.start("A");
    EXPECT_EQ(journal, (std::vector<std::string>{"maker begins", "create", "made 1 alive"}));
    // From here on, the first "create" comes from Maker's update, which runs before the older
    // Logger's because Maker was created first. Maker writes nothing itself, so its presence shows
    // only through the Logger it makes.
    journal.clear();
    game.frame();
    // The Logger made at start updates; the one made during this update stage does not, but it
    // takes part in the end-of-frame stage.
    EXPECT_EQ(journal, (std::vector<std::string>{"create", "update ?", "end ?", "end late", "draw ?",
                                                 "draw late", "screen ?", "screen late"}));
}

// Counts its own type during its removal handler.
class Counted final : public Object {
    VORLEN_OBJECT(Counted, Object)
public:
    // Removal must ignore a repeated call while this handler runs. Otherwise the remove() at its
    // end would enter the handler again without end; the test sees that as more than one "count"
    // entry.
    void onRemove() override {
        journal.push_back("count " + std::to_string(rt().count<Counted>()) + " exists " +
                          (rt().exists<Counted>() ? "1" : "0"));
        remove();  // a second removal inside the handler does nothing
    }
};

TEST_F(RuntimeTest, AnObjectCountsAmongTheLiveDuringItsRemovalHandler) {
    game.scene("A");
    game.start("A");
    auto& only = game.rt->create<Counted>(0, 0);
    // Taken while the object is live, so that the later find shows a handle from before the
    // removal no longer leads to it.
    const platform::Handle handle = only.handle();
    only.remove();
    EXPECT_EQ(journal, (std::vector<std::string>{"count 1 exists 1"}));
    EXPECT_EQ(game.rt->count<Counted>(), 0);
    EXPECT_EQ(game.rt->first<Counted>(), nullptr);
    EXPECT_EQ(game.rt->find(handle), nullptr);
    EXPECT_FALSE(only.alive());  // still safe to touch until the frame ends
    only.remove();
    EXPECT_EQ(journal.size(), 1u);
    // Queries skip a removed object at once, but the object itself is let go at the end of the
    // frame. The list is therefore checked only after one has run, and the reference must not be
    // used from here on.
    game.frame();
    EXPECT_TRUE(game.rt->objectsInOrder().empty());
}

// Asks for another scene in its update, then carries on with its handler.
class Leaver final : public Logger {
    VORLEN_OBJECT(Leaver, Logger)
public:
    // Asking for the scene name after gotoScene shows that the call only records the request: the
    // name is still A until the handler has returned.
    void onUpdate() override {
        rt().gotoScene("B");
        journal.push_back("after goto in " + rt().sceneName());
    }
};

TEST_F(RuntimeTest, ASceneChangeWaitsForTheHandlerAndDiscardsWithoutRemovalHandlers) {
    game.types.add<Leaver>("Leaver");
    auto& a = game.scene("A");
    a.objects.push_back({"Logger", 0, 0, {{"tag", std::string("first")}}, {}, "t"});
    a.objects.push_back({"Leaver", 0, 0, {{"tag", std::string("leaver")}}, {}, "t"});
    a.objects.push_back({"Logger", 0, 0, {{"tag", std::string("never")}}, {}, "t"});
    game.scene("B").objects.push_back({"Logger", 0, 0, {{"tag", std::string("b")}}, {}, "t"});
    game.start("A");
    journal.clear();
    game.frame();
    // The rest of the leaver's handler runs in A; the later object's update never does; no
    // removal handler runs; B is built and drawn in the same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"update first", "after goto in A", "create", "set b",
                                                 "draw b", "screen b"}));
    EXPECT_EQ(game.rt->sceneName(), "B");
    EXPECT_EQ(game.rt->count<Logger>(), 1);
    // The frame that switches scenes counts as one frame, and the number carries on into the new
    // scene instead of starting again, so the next frame makes it 2.
    EXPECT_EQ(game.rt->frameNumber(), 1);
    game.frame();
    EXPECT_EQ(game.rt->frameNumber(), 2);
}

// The moved object and the extra one must both vanish. The count of 1 proves that "extra" is gone,
// and x = 5 instead of 300 proves that the object was built anew from the definition.
TEST_F(RuntimeTest, RestartRebuildsTheSceneFromItsDefinition) {
    game.scene("A").objects.push_back({"Logger", 5, 6, {{"tag", std::string("a")}}, {}, "t"});
    game.start("A");
    auto* before = game.rt->first<Logger>();
    before->x = 300;
    make(1, 1, "extra");
    game.rt->restartScene();
    // Carries out the restart. The pointer taken above belongs to the discarded object afterwards,
    // so the checks below ask the runtime for the first Logger again.
    game.frame();
    ASSERT_EQ(game.rt->count<Logger>(), 1);
    EXPECT_EQ(game.rt->first<Logger>()->x, 5);
    EXPECT_EQ(game.rt->first<Logger>()->tag, "a");
}

// Scenes are numbered from 0 in the order they are added, so Desafio1 has number 3. A limit of 3
// examines numbers 0 to 2 and misses it; a limit of 4 finds it. A limit beyond the list, such as
// 150, is allowed, and a failed lookup leaves the current scene in place.
TEST_F(RuntimeTest, NameLookupExaminesOnlyTheScenesBelowItsLimit) {
    for (const char* n : {"Inicio", "X", "Nivel1", "Desafio1"}) game.scene(n);
    game.start("Inicio");
    EXPECT_FALSE(game.rt->gotoSceneNamed("Desafio1", 3));
    EXPECT_FALSE(game.rt->gotoSceneNamed("Nivel", 150));  // exact names only
    EXPECT_FALSE(game.rt->gotoSceneNamed("nivel1", 150));
    game.frame();
    EXPECT_EQ(game.rt->sceneName(), "Inicio");
    EXPECT_TRUE(game.rt->gotoSceneNamed("Desafio1", 4));
    game.frame();
    EXPECT_EQ(game.rt->sceneName(), "Desafio1");
    EXPECT_EQ(game.rt->sceneNameAt(2), "Nivel1");
    // Numbers past the end or below zero give an empty name instead of failing; with four scenes,
    // 4 is the first one past the end.
    EXPECT_EQ(game.rt->sceneNameAt(4), "");
    EXPECT_EQ(game.rt->sceneNameAt(-1), "");
}

// A type no object has been made of is answered at once; the answers must not go stale
// once one is made, nor miss a family member asked for by its family's name.
TEST_F(RuntimeTest, QueriesFindATypeMadeAfterTheyFirstFoundNone) {
    game.scene("A");
    game.start("A");
    EXPECT_EQ(game.rt->first<Child>(), nullptr);
    EXPECT_EQ(game.rt->count<Logger>(), 0);
    EXPECT_EQ(game.rt->nearest<Child>(0, 0), nullptr);
    // Created by registered name, as scene definitions do, and not through the template. The
    // result is a pointer to the base type, so it needs the cast, and a null one stops the test
    // before it is used.
    auto* child = static_cast<Child*>(game.rt->create("Child", 3, 4));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(game.rt->first<Child>(), child);
    // The object was made as a Child, yet a query for Logger must see it too. An answer remembered
    // under Logger from the empty scene would fail here.
    EXPECT_EQ(game.rt->first<Logger>(), child);
    EXPECT_EQ(game.rt->count<Logger>(), 1);
    EXPECT_EQ(game.rt->nearest<Logger>(0, 0), child);
    EXPECT_EQ(game.rt->all<Logger>().size(), 1u);
    int visited = 0;
    game.rt->forEach<Logger>([&](Logger&) { ++visited; });
    EXPECT_EQ(visited, 1);
    EXPECT_EQ(game.rt->first<Collider>(), nullptr);
}

// An unturned object's box comes straight from its picture's box; it must be the box of
// its corners, mirrored or not.
TEST_F(RuntimeTest, AnUnturnedBoxIsTheBoxOfItsCorners) {
    platform::SpriteInfo info;
    info.name = "offCentre";
    info.file = "cell.svg";
    info.frames = 1;
    info.width = 40;
    info.height = 30;
    info.originX = 10;
    info.originY = 5;
    info.boxLeft = 2;
    info.boxTop = 3;
    info.boxRight = 37;
    info.boxBottom = 29;
    game.sprites.add(info);
    game.scene("A");
    game.start("A");
    auto& o = make(100.5, 200.25, "box");
    o.setSprite("offCentre");
    // Only the first pair names its type; the braced ones after it take theirs from that. The last
    // pair has a horizontal scale of 0, which narrows the box to no width but must still yield
    // both corners and box.
    for (const auto& [sx, sy] : {std::pair{1.0, 1.0}, {-1.0, 1.0}, {1.0, -2.0}, {-0.5, -1.5}, {0.0, 1.0}}) {
        o.scaleX = sx;
        o.scaleY = sy;
        platform::Point c[4];
        ASSERT_TRUE(o.corners(c));
        platform::Box b;
        ASSERT_TRUE(o.box(b));
        // The list form of minmax returns values. The form with two arguments returns references,
        // which would dangle here if it were given temporaries.
        const auto [minX, maxX] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
        const auto [minY, maxY] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
        EXPECT_EQ(b.left, minX) << sx << " " << sy;
        EXPECT_EQ(b.right, maxX) << sx << " " << sy;
        EXPECT_EQ(b.top, minY) << sx << " " << sy;
        EXPECT_EQ(b.bottom, maxY) << sx << " " << sy;
    }
}

// The frame requested after endGame does not count: the frame number is still 0.
TEST_F(RuntimeTest, EndingTheGameStopsTheFrames) {
    game.scene("A");
    game.start("A");
    game.rt->endGame();
    game.frame();
    EXPECT_TRUE(game.rt->ended());
    EXPECT_EQ(game.rt->frameNumber(), 0);
}

// Creation order and position differ on purpose: a is at 0, k at 200, b at 100, while lists must
// give a, k, b. Seen from x = 140, the distances are 140, 60 and 40, so b is nearest although it
// was made last.
TEST_F(RuntimeTest, QueriesFindTypesAndFamiliesInCreationOrder) {
    game.scene("A");
    game.start("A");
    auto& a = make(0, 0, "a");
    auto& k = game.rt->create<Child>(200, 0);
    k.tag = "k";
    auto& b = make(100, 0, "b");
    EXPECT_EQ(game.rt->first<Logger>(), &a);
    EXPECT_EQ(game.rt->first<Child>(), &k);
    EXPECT_EQ(game.rt->count<Logger>(), 3);
    EXPECT_EQ(game.rt->count<Child>(), 1);
    EXPECT_FALSE(game.rt->exists<Collider>());
    std::vector<std::string> order;
    for (Logger* l : game.rt->all<Logger>()) order.push_back(l->tag);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "k", "b"}));
    EXPECT_EQ(game.rt->nearest<Logger>(140, 0), &b);
    EXPECT_EQ(game.rt->nearest<Child>(0, 0), &k);
    // A handle of a live object yields null when the object is not of the requested type: a is a
    // Logger but no Child. The reverse works, since k belongs to the Logger family.
    EXPECT_EQ(game.rt->get<Child>(a.handle()), nullptr);
    EXPECT_EQ(game.rt->get<Logger>(k.handle()), &k);
    // Rectangles: cells are [x, x + 64); touching is not overlapping.
    EXPECT_EQ(game.rt->inRect<Logger>(64, 0, 100, 10), nullptr);
    // The last two arguments are the right and bottom edges, not a size. The rectangle from 64 to
    // 100 above touches a, which ends at 64, and b, which starts at 100, and finds neither; read
    // as a width, 100 would have reached b. Starting at 63 takes in one unit of a.
    EXPECT_EQ(game.rt->inRect<Logger>(63, 0, 100, 10), &a);
    EXPECT_EQ(game.rt->inRect<Child>(0, 0, 250, 10), &k);
}

// The first cell stays at [0, 64) in both directions while the second one is moved, turned and
// scaled around it. At 64 they merely touch; at 63.5 they share half a unit.
TEST_F(RuntimeTest, PicturesOverlapWithScaleAndRotation) {
    game.scene("A");
    game.start("A");
    auto& a = make(0, 0, "a");
    auto& b = make(64, 0, "b");
    EXPECT_FALSE(Runtime::overlap(a, b));  // side by side
    b.x = 63.5;
    EXPECT_TRUE(Runtime::overlap(a, b));
    // A square turned 45 degrees about its top-left corner reaches left of it.
    b.x = 100;
    b.y = 0;
    EXPECT_FALSE(Runtime::overlap(a, b));
    // The corner 64 below the pivot at (100, 10) moves to about (54.7, 55.3), which is inside the
    // first cell, so the two overlap although the pivot is 36 to the right of it.
    b.rotation = -45;  // clockwise on screen: its far corner swings down and left
    b.y = 10;
    EXPECT_TRUE(Runtime::overlap(a, b));
    b.rotation = 0;
    b.scaleX = -1;  // mirrored: now it spans [36, 100)
    EXPECT_TRUE(Runtime::overlap(a, b));
    b.scaleX = 0.5;
    EXPECT_FALSE(Runtime::overlap(a, b));
    platform::Box box;
    ASSERT_TRUE(b.box(box));
    EXPECT_DOUBLE_EQ(box.left, 100);
    EXPECT_DOUBLE_EQ(box.right, 132);
}

TEST_F(RuntimeTest, TapsReachTheObjectsUnderTheFingerThroughTheCamera) {
    auto& s = game.scene("Map");
    s.width = 2000;
    s.height = 3000;
    s.camera = platform::CameraSetup{1000, 2000, 320, 480, "", 0, 0};
    s.objects.push_back({"Logger", 1100, 2100, {{"tag", std::string("node")}}, {}, "t"});
    game.start("Map");
    journal.clear();
    // The view is 320 wide on a 640 screen: screen (220, 220) is scene (1110, 2110).
    game.tap(220, 220);
    EXPECT_EQ(journal.front(), "tap node");
    EXPECT_DOUBLE_EQ(game.rt->touch(0).x, 1110);
    EXPECT_DOUBLE_EQ(game.rt->touch(0).screenX, 220);
    journal.clear();
    // This point is scene (1005, 2005), left of and above the node at (1100, 2100). The journal
    // still gets entries, because a press also reaches objects away from the finger, so reading
    // its front is valid.
    game.tap(10, 10);
    EXPECT_NE(journal.front(), "tap node");
}

// Pressed and released mark the frame of the event, while held lasts from Down to Up. Touch 1 is
// used so that touch 0, which must stay untouched, shows that states are kept by number.
TEST_F(RuntimeTest, TouchAndKeyStatesFollowTheirEvents) {
    game.scene("A");
    game.start("A");
    using E = platform::InputEvent;
    game.frame({E{1, E::Down, 5, 6, 1, Key::Back}, E{1, E::KeyDown, 0, 0, 0, Key::Left}});
    EXPECT_TRUE(game.rt->touch(1).held);
    EXPECT_TRUE(game.rt->touch(1).pressed);
    EXPECT_FALSE(game.rt->touch(0).held);
    EXPECT_TRUE(game.rt->keyPressed(Key::Left));
    // A frame without a new Down or KeyDown ends the pressed state but keeps the held one; the
    // Move changes only the position.
    game.frame({E{2, E::Move, 50, 60, 1, Key::Back}});
    EXPECT_TRUE(game.rt->touch(1).held);
    EXPECT_FALSE(game.rt->touch(1).pressed);
    EXPECT_DOUBLE_EQ(game.rt->touch(1).y, 60);
    EXPECT_TRUE(game.rt->keyHeld(Key::Left));
    EXPECT_FALSE(game.rt->keyPressed(Key::Left));
    game.frame({E{3, E::Up, 0, 0, 1, Key::Back}, E{3, E::KeyUp, 0, 0, 0, Key::Left}});
    EXPECT_TRUE(game.rt->touch(1).released);
    EXPECT_FALSE(game.rt->touch(1).held);
    EXPECT_FALSE(game.rt->keyHeld(Key::Left));
}

// The path is 60 long and walked at 20 a frame. The second frame spends 10 reaching the corner at
// (30, 0) and the other 10 going down, giving (30, 10); distance left over at a corner is not
// lost. The third frame reaches the end, and the fourth must not go beyond it.
TEST_F(RuntimeTest, PathsMoveTheirObjectsAndStopAtTheEnd) {
    game.scene("A");
    game.start("A");
    auto& a = make(0, 0, "a");
    a.followPath({{0, 0}, {30, 0}, {30, 30}}, 20, false);
    game.frame();
    EXPECT_DOUBLE_EQ(a.x, 20);
    game.frame();
    EXPECT_DOUBLE_EQ(a.x, 30);
    EXPECT_DOUBLE_EQ(a.y, 10);
    game.frames(2);
    EXPECT_DOUBLE_EQ(a.y, 30);
    EXPECT_FALSE(a.onPath());
}

// Draw layers go lowest first whatever the creation order; within a layer the world-space
// drawing comes before the screen-space drawing, and screenLayer orders the latter.
TEST_F(RuntimeTest, DrawingGoesLayerByLayerThenWorldBeforeScreen) {
    game.scene("A");
    game.start("A");
    struct Made {
        const char* tag;
        platform::DrawLayer layer;
        int screenLayer;
    };
    using L = platform::DrawLayer;
    // Listed out of layer order, so that creation order alone could not produce the expected
    // journal. Menu precedes scene in the same layer: their world drawing keeps creation order,
    // but screenLayer 1 puts menu's screen drawing after scene's.
    const Made made[] = {{"popup", L::Popup, 0}, {"hud", L::Hud, 0},      {"menu", L::Scene, 1},
                         {"scene", L::Scene, 0}, {"piece", L::Pieces, 0}, {"end", L::EndScreen, 0},
                         {"board", L::Board, 0}};
    for (const Made& m : made) {
        Logger& o = make(0, 0, m.tag);
        o.drawLayer = m.layer;
        o.screenLayer = m.screenLayer;
    }
    // The HUD's object also shows something above the pop-ups' layer start: its overlay comes
    // first in that layer.
    for (Logger* l : game.rt->all<Logger>())
        if (l->tag == "hud") l->overlayLayer = L::Popup;
    journal.clear();
    platform::NullCanvas canvas;
    // Drawing directly, without a frame, keeps update and end entries out of the journal. Only the
    // hud object was given an overlay layer, and only it has an overlay entry.
    game.rt->draw(canvas);
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "draw board", "screen board", "draw piece", "screen piece", "draw menu",
                           "draw scene", "screen scene", "screen menu", "draw hud", "screen hud",
                           "overlay hud", "draw popup", "screen popup", "draw end", "screen end"}));
}

// Remembers the clip of each draw by its tag.
class ClipProbe final : public Logger {
    VORLEN_OBJECT(ClipProbe, Logger)
public:
    // Not owned, and followed without a check in onDraw, so it must be set before the first draw
    // and its target must live as long as the object is drawn.
    std::optional<platform::ScreenRect>* seen = nullptr;
    void onDraw(platform::Canvas& canvas) override { *seen = canvas.clip(); }
};

TEST_F(RuntimeTest, AClippedLayerDrawsInsideItsAreaThroughTheCameraUntilTheSceneChanges) {
    game.types.add<ClipProbe>("ClipProbe");
    auto& a = game.scene("A");
    a.camera = platform::CameraSetup{100, 50, 640, 960, "", 0, 0};
    game.scene("B");
    game.start("A");
    // The area is given in scene units. The camera starts at (100, 50) and its view is as large as
    // the screen, so only the shift matters: left 100 - 100 = 0, top 250 - 50 = 200, right 740 -
    // 100 = 640, bottom 850 - 50 = 800.
    game.rt->clipDrawLayer(platform::DrawLayer::Pieces, {100, 250, 740, 850});
    std::optional<platform::ScreenRect> piece, other;
    auto& p = game.rt->create<ClipProbe>(0, 0);
    p.drawLayer = platform::DrawLayer::Pieces;
    p.seen = &piece;
    game.rt->create<ClipProbe>(0, 0).seen = &other;
    platform::NullCanvas canvas;
    game.rt->draw(canvas);
    ASSERT_TRUE(piece.has_value());
    EXPECT_DOUBLE_EQ(piece->left, 0);
    EXPECT_DOUBLE_EQ(piece->top, 200);
    EXPECT_DOUBLE_EQ(piece->right, 640);
    EXPECT_DOUBLE_EQ(piece->bottom, 800);
    EXPECT_FALSE(other.has_value());
    EXPECT_FALSE(canvas.clip().has_value()) << "the clip outlives its layer";

    game.rt->gotoScene("B");
    game.frame();
    // Starts with a value on purpose: finding it empty afterwards proves that the probe was drawn
    // and saw no clip.
    std::optional<platform::ScreenRect> later = platform::ScreenRect{};
    // Created after the frame that switched to B; an object made earlier would have been discarded
    // with scene A.
    auto& q = game.rt->create<ClipProbe>(0, 0);
    q.drawLayer = platform::DrawLayer::Pieces;
    q.seen = &later;
    game.rt->draw(canvas);
    EXPECT_FALSE(later.has_value()) << "another scene keeps the clip of the last one";
}

}  // namespace
}  // namespace vorlen::testing
