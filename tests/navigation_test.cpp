// Moving between the menu scenes: the wipes, the back key and the objects that answer it, the
// back-to-title button, the sign-in buttons of the ranking screen, the English backgrounds,
// and that every menu scene can be reached from the title.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/present/sound.hpp"
#include "menu_game.hpp"
#include "menus/information_screens.hpp"
#include "menus/navigation.hpp"
#include "menus/ranking.hpp"
#include "menus/selection_screens.hpp"
#include "menus/title_screen.hpp"
#include "platform/sprites.hpp"

namespace vorlen::testing {
namespace {

using platform::Key;

// A game of the real types whose scenes each hold the objects named, in that order.
struct SmallGame : TestGame {
    // Only the types are registered, not the game's own menu scenes; a scene exists here once
    // place() has made it. A test can so put together combinations of buttons that no real scene
    // needs to have.
    SmallGame() { menus::registerTypes(types); }
    // The order of the names is the order of the objects in the scene, which the back key tests
    // vary on purpose. An empty list makes a bare scene that serves only as a destination.
    void place(const std::string& escena, std::vector<std::string> objects) {
        platform::SceneDefinition& s = scene(escena);
        for (const std::string& type : objects)
            s.objects.push_back({type, 100, 100, {}, {}, escena});
    }
    // Runs two frames: the key goes down in the first and up in the second. Both events are built
    // beforehand, so their frame numbers follow one another even if the first frame changes the
    // scene.
    void press(Key key) {
        platform::InputEvent down;
        down.frame = rt->frameNumber() + 1;
        down.kind = platform::InputEvent::KeyDown;
        down.key = key;
        platform::InputEvent up = down;
        up.kind = platform::InputEvent::KeyUp;
        up.frame = down.frame + 1;
        frame({down});
        frame({up});
    }
};

// A scene and the picture frame its wipe must show there.
struct WipeCase {
    const char* escena;
    double frame;
};

TEST(Wipes, FrameByScene_SlideOffAndGoAfterTwentyOneUpdates) {
    // Three outcomes are covered: the title and the credits take frame 1, the world map frame 2,
    // and the help screen and a board frame 0.
    for (const WipeCase c :
         {WipeCase{"Inicio", 1}, WipeCase{"Creditos", 1}, WipeCase{"mapaMundi1", 2},
          WipeCase{"roomAyuda", 0}, WipeCase{"Nivel3", 0}}) {
        for (const bool derecha : {true, false}) {
            SCOPED_TRACE(std::string(c.escena) + (derecha ? " right" : " left"));
            SmallGame game;
            game.place(c.escena, {derecha ? "QtransicionDerecha" : "QtransicionIzquierda"});
            game.start(c.escena);
            // The reference is good only while the wipe lives. After the last update below the
            // test asks wipeRunning() and no longer touches it.
            const menus::Wipe& wipe = *game.rt->first<menus::Wipe>();
            EXPECT_EQ(wipe.frame, c.frame);
            EXPECT_EQ(wipe.frameSpeed, 0);
            EXPECT_EQ(wipe.scaleX, 10);
            EXPECT_EQ(wipe.x, 0);
            // The wipe moves 32 to its side at each update, so after 20 it stands at 640 or -640.
            // It is still there at that point and goes with the next update.
            for (int k = 1; k <= 20; ++k) {
                game.frame();
                ASSERT_TRUE(menus::wipeRunning(*game.rt)) << "frame " << k;
                EXPECT_EQ(wipe.x, (derecha ? 32 : -32) * k);
            }
            game.frame();
            EXPECT_FALSE(menus::wipeRunning(*game.rt));
        }
    }
}

// A scene and whether the back key must leave it for the title.
struct BackCase {
    const char* escena;
    bool toTitle;
};

// Only the credits, the ranking, the help screen, the world map and the competition selection
// send the back key of QvolverMenu home.
TEST(BackKey, QvolverMenuByScene) {
    for (const BackCase c : {BackCase{"Creditos", true}, BackCase{"RoomPuntos", true},
                             BackCase{"roomAyuda", true}, BackCase{"roomGranadas", false},
                             BackCase{"roomScimitar", false}, BackCase{"RoomCompeticion", true},
                             BackCase{"mapaMundi1", true}, BackCase{"roomDesafio", false},
                             BackCase{"roomPrueba", false}, BackCase{"Nivel1", false}}) {
        SCOPED_TRACE(c.escena);
        SmallGame game;
        // The title is there even for the scenes that should not go to it, so staying put is the
        // button's decision and not the lack of a destination.
        game.place("Inicio", {});
        game.place(c.escena, {"QvolverMenu"});
        game.start(c.escena);
        game.press(Key::Back);
        // Where the key does not lead home the scene must stay as it is, and the next check adds
        // that the game has not ended instead.
        EXPECT_EQ(game.rt->sceneName(), c.toTitle ? "Inicio" : c.escena);
        EXPECT_FALSE(game.rt->ended());
        // The back key plays no cue.
        EXPECT_TRUE(game.soundOut.calls.empty());
    }
}

TEST(BackKey, ActsAtOnceWhileAWipeRuns) {
    SmallGame game;
    game.place("Inicio", {});
    game.place("Creditos", {"QvolverMenu", "QtransicionIzquierda"});
    game.start("Creditos");
    // Pressed right after the start, with the wipe's 21 updates still to run. The wipe therefore
    // does not hold the back key back, unlike a tap on the menu button.
    game.press(Key::Back);
    EXPECT_EQ(game.rt->sceneName(), "Inicio");
}

TEST(BackKey, EndsTheGameWhereTheCompetitionsButtonStandsWhateverElseIsThere) {
    // The competitions button stands alone, last and first among objects that would go to the
    // title by themselves. Ending the game must win in each order, so the result cannot depend on
    // which object answers first.
    for (const std::vector<std::string>& objects :
         {std::vector<std::string>{"Qcompeticion"},
          std::vector<std::string>{"QvolverMenu", "Qcompeticion"},
          std::vector<std::string>{"QbotonJugar", "Qcompeticion"},
          std::vector<std::string>{"Qcompeticion", "QvolverMenu", "QbotonJugar"}}) {
        SmallGame game;
        game.place("Inicio", {});
        game.place("Creditos", objects);
        game.start("Creditos");
        game.press(Key::Back);
        EXPECT_TRUE(game.rt->ended())
            << objects.front() << " first, " << objects.size() << " objects";
    }
}

TEST(BackKey, TheChallengePlayButtonGoesToTheTitle) {
    SmallGame game;
    game.place("Inicio", {});
    // There is no QvolverMenu here, so it is the play button that answers the key.
    game.place("roomDesafio", {"QbotonJugar"});
    game.start("roomDesafio");
    game.press(Key::Back);
    EXPECT_EQ(game.rt->sceneName(), "Inicio");
}

// The ranking screen offers the sign-in under each of its back and help buttons.
TEST(SignIn, TheRankingScreenGetsOneFromEachButton) {
    SmallGame game;
    // Each of the three buttons adds a sign-in of its own, so three lie at the same place. The
    // help screen gets the same three buttons and must show none, which ties the sign-in to the
    // scene.
    game.place("RoomPuntos", {"QvolverMenu", "QbotonGranada", "QbotonScimitar"});
    game.place("roomAyuda", {"QvolverMenu", "QbotonGranada", "QbotonScimitar"});
    game.start("RoomPuntos");
    const auto botones = game.rt->all<menus::QplayServices>();
    ASSERT_EQ(botones.size(), 3u);
    for (const menus::QplayServices* b : botones) {
        EXPECT_EQ(b->x, menus::kRoomPuntosServicesX);
        EXPECT_EQ(b->y, menus::kRoomPuntosServicesY);
    }
    game.services.isSignedIn = true;
    // The sign-ins remove themselves once the player is signed in, but only when a frame runs.
    game.frame();
    EXPECT_EQ(game.rt->count<menus::QplayServices>(), 0);

    // Signed out again before the change of scene; otherwise finding none on the help screen could
    // be due to the player being signed in.
    game.services.isSignedIn = false;
    game.rt->gotoScene("roomAyuda");
    game.frame();
    EXPECT_EQ(game.rt->count<menus::QplayServices>(), 0);
}

TEST(SignIn, ATapWhileSignedInDoesNothing) {
    SmallGame game;
    game.place("RoomPuntos", {"QvolverMenu"});
    game.start("RoomPuntos");
    // No frame runs after this, since the next one would remove the button. The tap is called
    // directly for the same reason, to catch the moment between signing in and the button's
    // removal.
    game.services.isSignedIn = true;
    auto& boton = *game.rt->first<menus::QplayServices>();
    boton.onTap();
    EXPECT_TRUE(game.services.calls.empty());
}

// Without the phone's game services the sign-in, the rating page and the leaderboards answer a
// tap with "not available" over the button, instead of doing nothing; with the services they
// do what they always did.
TEST(NotAvailable, ButtonsThatNeedTheServicesSaySoWithoutThem) {
    using Find = platform::Object* (*)(platform::Runtime&);
    // Each finder looks for a type of its own but returns the common base, which lets buttons of
    // different types share one table.
    const Find signIn = [](platform::Runtime& r) -> platform::Object* {
        return r.first<menus::QplayServices>();
    };
    // A button on a real scene and what a tap must cause when the services are there: either the
    // named call or the opening of the rating page.
    struct Case {
        const char* escena;
        const char* button;
        Find find;
        const char* call;  // what a tap asks of the services when they are there
        bool page;         // or the rating page it opens
    };
    // The sign-in appears twice because it stands on both the title and the ranking screen.
    const Case cases[] = {
        {"Inicio", "QplayServices", signIn, "signin", false},
        {"Inicio", "Qvotanos",
         [](platform::Runtime& r) -> platform::Object* { return r.first<menus::Qvotanos>(); },
         nullptr, true},
        {"RoomPuntos", "QplayServices", signIn, "signin", false},
        {"RoomPuntos", "Qranking",
         [](platform::Runtime& r) -> platform::Object* { return r.first<menus::Qranking>(); },
         "show", false},
    };
    for (const Case& c : cases) {
        for (const bool available : {true, false}) {
            for (const char* lang : {"es", "en"}) {
                SCOPED_TRACE(std::string(c.escena) + " " + c.button + (available ? "" : " without") +
                             " " + lang);
                MenuGame game;
                game.language.setOverride(lang);
                // Set before the scene starts, so the button never sees the services in another
                // condition.
                game.services.isAvailable = available;
                game.start(c.escena);
                // The opening wipe has to go first, as a menu button does not take taps while it
                // runs.
                game.pastWipe();
                platform::Object* button = c.find(*game.rt);
                ASSERT_NE(button, nullptr);
                game.tapOn(*button);
                const bool called = c.call != nullptr && std::find(game.services.calls.begin(),
                                                                   game.services.calls.end(),
                                                                   c.call) !=
                                                             game.services.calls.end();
                // The rating button has no call to look for, so for it this must be false even
                // with the services there; the page check that follows covers it.
                EXPECT_EQ(called, available && c.call != nullptr);
                EXPECT_EQ(game.web.opened.size(), available && c.page ? 1u : 0u);
                // Either the button does its work or the notice appears, never both. The checks
                // after this one concern the notice, so the cases with services stop there.
                ASSERT_EQ(game.rt->count<menus::QavisoNoDisponible>(), available ? 0 : 1);
                if (available) continue;
                // Above the button, on the screen; one notice however often it is tapped, and
                // gone after a second and a half.
                const menus::QavisoNoDisponible& aviso = game.only<menus::QavisoNoDisponible>();
                platform::Box b;
                ASSERT_TRUE(button->box(b));
                // The vertical axis grows downwards, so a smaller y than the top of the button's
                // box means the notice is above it.
                EXPECT_LT(aviso.y, b.top);
                platform::RecordingCanvas canvas;
                game.rt->draw(canvas);
                const std::string text = std::string(lang) == "es" ? "No disponible" : "Not available";
                EXPECT_TRUE(std::any_of(canvas.entries.begin(), canvas.entries.end(),
                                        [&](const auto& e) { return e.text == text; }));
                // Tapped again while the notice is still up: the count must stay at 1, or notices
                // would pile up on the same spot.
                game.tapOn(*button);
                EXPECT_EQ(game.rt->count<menus::QavisoNoDisponible>(), 1);
                game.frames(static_cast<int>(menus::kNoticeFrames));
                EXPECT_EQ(game.rt->count<menus::QavisoNoDisponible>(), 0);
            }
        }
    }
}

// Every information and selection screen leads back to the title through its menu button,
// once its wipe has gone.
TEST(MenuScenes, TheMenuButtonLeadsHomeFromEveryScreen) {
    for (const char* escena : {"Creditos", "roomAyuda", "roomGranadas", "roomScimitar",
                               "roomPrueba", "RoomCompeticion", "roomDesafio"}) {
        SCOPED_TRACE(escena);
        MenuGame game;
        game.start(escena);
        game.frame();
        // Asked after one frame, when the scene's objects are in place. Not each of these screens
        // has to open with a wipe, so what the first tap should do is decided by what is found
        // here.
        const bool wipe = menus::wipeRunning(*game.rt);
        game.tapOn(game.only<menus::QvolverMenu>());
        EXPECT_EQ(game.rt->sceneName(), wipe ? escena : "Inicio");
        // Without a wipe the first tap has already led to the title. Going on would look for a
        // menu button that the title may not have, and only() throws when it finds none.
        if (!wipe) continue;
        game.pastWipe();
        game.tapOn(game.only<menus::QvolverMenu>());
        EXPECT_EQ(game.rt->sceneName(), "Inicio");
    }
}

// The pages whose pictures carry words show the English picture outside Spanish.
TEST(MenuScenes, EnglishBackgrounds) {
    for (const char* lang : {"es", "en"}) {
        // Pairs a scene with the name of its Spanish background. The English picture has the same
        // name with En at the end, so roomDesafio shows Qspr_fondoDesafio or Qspr_fondoDesafioEn.
        for (const auto& [escena, fondo] :
             std::map<std::string, std::string>{{"roomGranadas", "Qspr_fondoGranadas"},
                                                {"roomScimitar", "Qspr_fondoScimitar"},
                                                {"roomDesafio", "Qspr_fondoDesafio"}}) {
            SCOPED_TRACE(escena + " " + lang);
            MenuGame game;
            game.language.setOverride(lang);
            game.start(escena);
            platform::RecordingCanvas canvas;
            game.rt->draw(canvas);
            // What is drawn first lies under the rest, so the first sprite recorded is the
            // background. Entries of other kinds are passed over.
            const auto first = std::find_if(
                canvas.entries.begin(), canvas.entries.end(),
                [](const auto& e) { return e.kind == platform::RecordingCanvas::Entry::Sprite; });
            ASSERT_NE(first, canvas.entries.end());
            const std::string expected = fondo + (std::string(lang) == "es" ? "" : "En");
            EXPECT_EQ(first->sprite.sprite, game.sprites.find(expected));
        }
    }
}

// From the title, the buttons of the menu scenes reach every menu scene.
TEST(MenuScenes, EveryMenuSceneCanBeReachedFromTheTitle) {
    // Where each button leads, written out by hand. The test follows these links through the
    // objects placed in the scenes; it taps nothing, so a button that a scene only creates while
    // running is not counted.
    const std::map<std::string, std::string> leadsTo = {
        {"Qcampa", "mapaMundi1"},           {"Qcompeticion", "RoomCompeticion"},
        {"QbotonDesafio", "roomDesafio"},   {"Qclasificacion", "RoomPuntos"},
        {"QbotonAyuda", "roomAyuda"},       {"QcreditosBoton", "Creditos"},
        {"QvolverMenu", "Inicio"},          {"QbotonGranada", "roomGranadas"},
        {"QbotonScimitar", "roomScimitar"}, {"botonRoomPrueba", "roomPrueba"}};
    MenuGame game;
    std::set<std::string> reached{"Inicio"};
    std::vector<std::string> todo{"Inicio"};
    // A scene joins the list only when insert() reports it as new. The menu buttons lead back to
    // the title from many screens, and without that test the walk would go round for ever.
    while (!todo.empty()) {
        const int index = game.scenes.find(todo.back());
        todo.pop_back();
        // A link to a scene that was not built gives a negative index, which must stop the test
        // before it is used to look up objects.
        ASSERT_GE(index, 0);
        for (const platform::PlacedObject& o : game.scenes.at(index).objects) {
            auto it = leadsTo.find(o.type);
            if (it != leadsTo.end() && reached.insert(it->second).second)
                todo.push_back(it->second);
        }
    }
    for (const char* escena :
         {"Inicio", "Creditos", "mapaMundi1", "RoomCompeticion", "roomDesafio", "RoomPuntos",
          "roomAyuda", "roomGranadas", "roomScimitar", "roomPrueba"})
        EXPECT_TRUE(reached.count(escena)) << escena;
}

// Every picture the menu scenes name is in the manifest, and no placed object lacks a field.
TEST(MenuScenes, BuildWithoutComplaint) {
    // A new game for each scene and language, so a message kept in one round cannot be blamed on
    // another.
    for (const char* escena : {"Inicio", "Creditos", "roomAyuda", "roomGranadas", "roomScimitar",
                               "roomPrueba", "RoomCompeticion", "roomDesafio"}) {
        for (const char* lang : {"es", "en"}) {
            MenuGame game;
            game.language.setOverride(lang);
            game.start(escena);
            // Two frames let the objects update as well as start, so complaints from either stage
            // are kept.
            game.frames(2);
            // The message after the check is put together only when the check fails, and then the
            // list has at least one entry, so front() is not called on an empty list.
            EXPECT_TRUE(game.debug.kept().empty())
                << escena << " " << lang << ": " << game.debug.kept().front();
        }
    }
}

}  // namespace
}  // namespace vorlen::testing
