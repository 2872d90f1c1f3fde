// The title scene: what every start of it does, the menu buttons and where they lead, the
// wipe that holds them back, the rate and sign-in buttons, and the decorations.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/present/sound.hpp"
#include "menu_game.hpp"
#include "menus/navigation.hpp"
#include "menus/title_screen.hpp"
#include "platform/random.hpp"

namespace vorlen::testing {
namespace {

using platform::Key;
using progress::Actualizacion;
using progress::Coins;

// Compares whole entries, so "music 6" is not found inside a longer call.
int count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

TEST(TitleStart, SoundFlagNewSeedTitleMusicAndTheGiftOnce) {
    MenuGame game;
    // Cleared first, so that the 1 read after the start can only have been set by it.
    game.state.sonidoFX = 0;
    // A twin of the game's random source, begun from the same seed and reseeded by hand after each
    // start. If the next draw of both agrees, the title has reseeded and has drawn nothing since;
    // a draw made after the reseed would shift the game's source and fail the comparison.
    platform::Random reference{game.random.seed()};
    reference.setSeedFixed(true);

    game.start("Inicio");
    EXPECT_EQ(game.state.sonidoFX, 1);
    EXPECT_EQ(game.audio.music(), core::kMusicIntro);
    EXPECT_EQ(game.saved(Coins::kSection, Coins::kCantidad), 50);
    EXPECT_EQ(game.saved(Actualizacion::kSection, Actualizacion::kRecompensa), 1);
    // The source was seeded anew once the title's objects were built.
    reference.reseedFromClock();
    EXPECT_EQ(game.random.uniform(0, 1), reference.uniform(0, 1));

    // A second start in the same run reseeds again, keeps the music going and gives nothing.
    game.rt->gotoScene("Creditos");
    game.frame();
    game.rt->gotoScene("Inicio");
    game.frame();
    // The saved mark holds the gift back the second time: still 50 coins, not 100.
    EXPECT_EQ(game.saved(Coins::kSection, Coins::kCantidad), 50);
    // The log covers both starts and the visit to the credits, so one entry means the track was
    // never begun again.
    EXPECT_EQ(count(game.soundOut.calls, "music 6"), 1);
    reference.reseedFromClock();
    EXPECT_EQ(game.random.uniform(0, 1), reference.uniform(0, 1));
}

TEST(TitleStart, TheTitleMusicReplacesAnotherTrack) {
    MenuGame game;
    game.start("roomDesafio");
    ASSERT_EQ(game.audio.music(), core::kMusicaElegir);
    // Drops the calls made by the first scene, so the comparison below sees just the change of
    // track, with the old one stopped before the new one begins.
    game.soundOut.calls.clear();
    game.rt->gotoScene("Inicio");
    game.frame();
    EXPECT_EQ(game.soundOut.calls, (std::vector<std::string>{"stopmusic", "music 6"}));
}

TEST(TitleStart, ASaveFileThatHadTheGiftGetsNoCoins) {
    MenuGame game;
    game.save(Coins::kSection, Coins::kCantidad, 7);
    game.save(Actualizacion::kSection, Actualizacion::kRecompensa, 1);
    // With the mark already saved the 7 coins stay 7; a gift given regardless would make them 57.
    game.start("Inicio");
    EXPECT_EQ(game.saved(Coins::kSection, Coins::kCantidad), 7);
}

// One menu button by its registered type name, and the scene a tap on it must open.
struct Destino {
    const char* boton;
    const char* escena;
};

class TitleButtons : public ::testing::TestWithParam<Destino> {};

// Each menu button, once the wipe has gone, plays cue 4 and goes to its scene.
TEST_P(TitleButtons, LeadToTheirScenesWithCue4) {
    MenuGame game;
    game.start("Inicio");
    // A tap made while the wipe runs is ignored by these buttons, so it has to be gone first.
    game.pastWipe();
    const platform::TypeInfo* type = game.types.info(GetParam().boton);
    // A name that is not registered fails here instead of being dereferenced in the loop.
    ASSERT_NE(type, nullptr);
    platform::Object* boton = nullptr;
    // Types derived from the button's type match too, and if several objects match, the last one
    // in order is tapped.
    for (const platform::Object* o : game.rt->objectsInOrder())
        if (o->type().isA(*type)) boton = const_cast<platform::Object*>(o);
    ASSERT_NE(boton, nullptr);
    game.tapOn(*boton);
    EXPECT_EQ(game.rt->sceneName(), GetParam().escena);
    EXPECT_EQ(game.cues(core::kCueStart), 1);
}

INSTANTIATE_TEST_SUITE_P(Title, TitleButtons,
                         ::testing::Values(Destino{"Qcampa", "mapaMundi1"},
                                           Destino{"Qcompeticion", "RoomCompeticion"},
                                           Destino{"QbotonDesafio", "roomDesafio"},
                                           Destino{"Qclasificacion", "RoomPuntos"},
                                           Destino{"QbotonAyuda", "roomAyuda"},
                                           Destino{"QcreditosBoton", "Creditos"}));

TEST(TitleWipe, HoldsBackTheMenuForItsTwentyOneFrames) {
    MenuGame game;
    game.start("Inicio");
    game.frames(20);
    ASSERT_TRUE(menus::wipeRunning(*game.rt));
    // Touched in frame 21, the wipe's last.
    game.tapOn(game.only<menus::Qcampa>());
    EXPECT_EQ(game.rt->sceneName(), "Inicio");
    EXPECT_EQ(game.cues(core::kCueStart), 0);
    EXPECT_FALSE(menus::wipeRunning(*game.rt));
    // The same tap on the same button now works, which shows that the first was held back by the
    // wipe and did not simply miss.
    game.tapOn(game.only<menus::Qcampa>());
    EXPECT_EQ(game.rt->sceneName(), "mapaMundi1");
}

TEST(TitleWipe, TheBackKeyTheRateAndTheSignInButtonsActAtOnce) {
    MenuGame game;
    game.start("Inicio");
    game.tapOn(game.only<menus::Qvotanos>());
    EXPECT_EQ(game.web.opened, (std::vector<std::string>{"https://vorlen.example.org/rate"}));
    game.tapOn(game.only<menus::QplayServices>());
    EXPECT_EQ(game.services.calls, (std::vector<std::string>{"signin"}));
    EXPECT_EQ(game.cues(core::kCueStart), 0);
    // Checked after both taps, this proves that they were taken while the wipe was still running;
    // the back key is then pressed under it as well.
    ASSERT_TRUE(menus::wipeRunning(*game.rt));
    game.press(Key::Back);
    EXPECT_TRUE(game.rt->ended());
}

TEST(TitleSignIn, OfferedUnderTheMenuUntilThePlayerIsSignedIn) {
    MenuGame game;
    game.start("Inicio");
    ASSERT_EQ(game.rt->count<menus::QplayServices>(), 1);
    const auto& boton = game.only<menus::QplayServices>();
    EXPECT_EQ(boton.x, 246);
    EXPECT_EQ(boton.y, 607);
    game.frames(3);
    EXPECT_EQ(game.rt->count<menus::QplayServices>(), 1);
    game.services.isSignedIn = true;
    // One frame after the sign-in is enough for the button to go.
    game.frame();
    EXPECT_EQ(game.rt->count<menus::QplayServices>(), 0);

    // A player signed in before the title starts gets no button at all, with no frame to wait for.
    MenuGame signedIn;
    signedIn.services.isSignedIn = true;
    signedIn.start("Inicio");
    EXPECT_EQ(signedIn.rt->count<menus::QplayServices>(), 0);
}

TEST(TitleDecorations, TheKeyboardGemFallsRollsAndJumps) {
    MenuGame game;
    game.start("Inicio");
    auto& gema = game.only<menus::QgemaIntro>();
    gema.y = 500;
    game.frames(40);
    // It comes to rest within one step above the shelf.
    EXPECT_LE(gema.y, menus::kGemaIntroFloorY);
    // The lower bound is exclusive: a gem left a full 16 px above the shelf has not come to rest.
    // Smaller y is higher up.
    EXPECT_GT(gema.y, menus::kGemaIntroFloorY - 16);
    EXPECT_EQ(gema.gravedad, 16);

    // Copies, because gema is a reference and its position changes with the frames below.
    const double x = gema.x, y = gema.y;
    // Sends all the keys in one frame, stamped with the number of the frame about to run. A key
    // stays held over later frames until its release is sent, so the presses are not repeated.
    auto hold = [&](std::vector<Key> keys, bool down) {
        std::vector<platform::InputEvent> events;
        for (Key k : keys) {
            platform::InputEvent e;
            e.frame = game.rt->frameNumber() + 1;
            e.kind = down ? platform::InputEvent::KeyDown : platform::InputEvent::KeyUp;
            e.key = k;
            events.push_back(e);
        }
        game.frame(events);
    };
    // Left and right together cancel out: after this frame and four more the gem has neither moved
    // nor turned.
    hold({Key::Left, Key::Right}, true);
    game.frames(4);
    EXPECT_EQ(gema.x, x);
    EXPECT_EQ(gema.rotation, 0);
    hold({Key::Left}, false);
    // Right only, for the frame of the release and two more.
    game.frames(2);
    // Three frames at 8 px and -10 of rotation each: 3 * 8 = 24 and 3 * -10 = -30.
    EXPECT_EQ(gema.x, x + 24);
    EXPECT_EQ(gema.rotation, -30);
    hold({Key::Right}, false);

    game.press(Key::Space);
    EXPECT_LT(gema.y, y);
    const double inTheAir = gema.y;
    // Pressed while the gem is still above its resting place, so a jump does not need the shelf
    // under it.
    game.press(Key::Space);
    EXPECT_LT(gema.y, inTheAir);
}

TEST(TitleDecorations, TurningGemsKeepTheirSpeed) {
    MenuGame game;
    game.start("Inicio");
    const auto gemas = game.rt->all<menus::QgemaInicio>();
    // Without a gem the loops below would pass with nothing checked.
    ASSERT_FALSE(gemas.empty());
    for (const menus::QgemaInicio* g : gemas) {
        EXPECT_GE(g->vel, 0.5);
        EXPECT_LT(g->vel, 3);
        EXPECT_EQ(g->opacity, 0.65);
        EXPECT_EQ(g->frameSpeed, 0);
    }
    game.frames(3);
    // Three frames each add vel, so a gem at 0.5 stands at 1.5. This holds only if the rotation
    // was 0 after the start and vel did not change; the tolerance covers rounding in the sums.
    for (const menus::QgemaInicio* g : gemas) EXPECT_NEAR(g->rotation, 3 * g->vel, 1e-9);
}

}  // namespace
}  // namespace vorlen::testing
