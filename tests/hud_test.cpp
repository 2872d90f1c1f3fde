// The heads-up display and its feedback: the points panel with the back key, the target bar,
// floating texts, particles, the congratulation banner and the end-screen operation, driven
// through the real objects.

#include "match/hud.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/contador_seleccion.hpp"
#include "core/gema.hpp"
#include "match/barra_puntos.hpp"
#include "match/boosters.hpp"
#include "match/end_screens.hpp"
#include "match/felicitacion_jugada.hpp"
#include "match/hud_layout.hpp"
#include "match/panel_puntos.hpp"
#include "match/particulas.hpp"
#include "match/texto_flotante.hpp"
#include "menus/game_setup.hpp"
#include "platform/canvas.hpp"
#include "test_game.hpp"

namespace vorlen::testing {
namespace {

using platform::RecordingCanvas;
using Entry = RecordingCanvas::Entry;

// The colour expected both of the score and of a floating text made without a colour of its own.
constexpr platform::Colour kYellow{255, 255, 0};

// A board scene holding the HUD, and the two menus a board's back key leads to.
struct HudGame : TestGame {
    // Types are registered before any scene is started. The two extra scenes hold no objects: they
    // exist so that leaving a board has a real scene to arrive in, and tests compare just the
    // scene name afterwards.
    HudGame() {
        menus::registerTypes(types);
        scene("mapaMundi1");
        scene("RoomCompeticion");
    }

    // Builds a scene with the panel first and the bar second, starts it and returns its runtime.
    // The creation test reads objects by index, so that order matters. Making the panel resets the
    // score, so a test that needs points sets `state.puntos` after this call; the target is not
    // reset and may be set before it.
    platform::Runtime& board(const std::string& name) {
        auto& s = scene(name);
        s.objects.push_back(
            {"QpanelPuntos", match::kPanelPuntos.x, match::kPanelPuntos.y, {}, {}, "test"});
        s.objects.push_back(
            {"QbarraPuntos", match::kBarraPuntos.x, match::kBarraPuntos.y, {}, {}, "test"});
        // The HUD on its own: the booster menu that opens every board is gone at once.
        start(name).first<match::QBoosters>()->remove();
        return *rt;
    }

    // Sends the key down in one frame and up in the next, so a second call counts as a new press.
    // Each event carries the number of the frame it is fed to: from frame 10 the key goes down at
    // 11 and up at 12. A call therefore moves the game on by two frames.
    void pressBack() {
        const long f = rt->frameNumber() + 1;
        frame({{f, platform::InputEvent::KeyDown, 0, 0, 0, platform::Key::Back}});
        frame({{f + 1, platform::InputEvent::KeyUp, 0, 0, 0, platform::Key::Back}});
    }

    // Draws the present state without running an update. Entries come in drawing order, so an
    // entry with a higher index lies over one with a lower index; the layering tests below rest on
    // that.
    std::vector<Entry> drawn() {
        RecordingCanvas canvas;
        rt->draw(canvas);
        return canvas.entries;
    }
};

// Keeps the drawing order of the outlined texts, and drops sprites and rectangles.
std::vector<Entry> texts(const std::vector<Entry>& entries) {
    std::vector<Entry> out;
    for (const Entry& e : entries)
        if (e.kind == Entry::OutlinedText) out.push_back(e);
    return out;
}

// Matches on the catalogue index, so callers first turn a sprite name into its index with
// `sprites.find`. Drawing order is kept, which lets the star test pair results with the marker
// table.
std::vector<Entry> spritesOf(const std::vector<Entry>& entries, int sprite) {
    std::vector<Entry> out;
    for (const Entry& e : entries)
        if (e.kind == Entry::Sprite && e.sprite.sprite == sprite) out.push_back(e);
    return out;
}

// The pictures ---------------------------------------------------------------------------------

TEST(HudSprites, TheCatalogueHoldsEveryHudPictureWithItsFrames) {
    TestGame game;
    // These are lower bounds: a picture may have more frames, but fewer would leave some state
    // without a picture. The particle sheet needs six because colours 0 to 5 are used directly as
    // frame numbers.
    const std::map<std::string, int> minimumFrames = {{"Qspr_panelPuntos", 2},
                                                      {"Qspr_barraPuntos", 1},
                                                      {"Qspr_barraPuntosFondo", 1},
                                                      {"Qspr_barraPuntosEstrella", 2},
                                                      {"Qspr_particulas", 6},
                                                      {"Qspr_felicitacion", 2},
                                                      {"Qspr_felicitacionEn", 2},
                                                      {"Qspr_general", 2},
                                                      {"Qspr_panelExplosiones", 2},
                                                      {"Qspr_panelExplosionesSurvivor", 2},
                                                      {"Qspr_panelTiempo", 2},
                                                      {"Qspr_panelTiempoSurvivor", 2},
                                                      {"Qspr_panelPorcentaje", 2},
                                                      {"Qspr_panelSuministros", 2}};
    for (const auto& [name, frames] : minimumFrames) {
        const int index = game.sprites.find(name);
        // A negative index means the name is not in the catalogue, so the test stops here rather
        // than use it in `at` below.
        ASSERT_GE(index, 0) << name;
        EXPECT_GE(game.sprites.at(index).frames, frames) << name;
    }
    // The banner's two sets offer the same number of words.
    EXPECT_EQ(game.sprites.at(game.sprites.find("Qspr_felicitacion")).frames,
              game.sprites.at(game.sprites.find("Qspr_felicitacionEn")).frames);
    // The target bar grows rightward from its left end.
    EXPECT_EQ(game.sprites.at(game.sprites.find("Qspr_barraPuntos")).originX, 0);
}

// Points panel ---------------------------------------------------------------------------------

TEST(HudPanelPuntos, CreationStartsTheScoreAndPutsTheSelectionCounterAtItsPlace) {
    HudGame game;
    // Leftovers as from an earlier match, set before the board exists. They must be gone after
    // creation: the score back to 0 and the multiplier back to 1, not 0, which would cancel any
    // points multiplied by it.
    game.state.puntos = 4200;
    game.state.extraPoints = 1.3;
    auto& rt = game.board("Nivel3");
    EXPECT_EQ(game.state.puntos, 0);
    EXPECT_EQ(game.state.extraPoints, 1);
    auto* counter = rt.first<core::QcontadorSeleccion>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->x, match::kPanelPuntos.x);
    EXPECT_EQ(counter->y, match::kPanelPuntos.y);
    // Made inside the panel's creation, so it comes right after the panel.
    auto objects = rt.objectsInOrder();
    // Guards the two index reads below; reading past the end of the vector would be undefined.
    ASSERT_GE(objects.size(), 2u);
    EXPECT_STREQ(objects[0]->type().name, "QpanelPuntos");
    EXPECT_STREQ(objects[1]->type().name, "QcontadorSeleccion");
}

TEST(HudPanelPuntos, ShowsTheFrameOfTheDeviceLanguage) {
    // French stands for a language with no picture of its own: it gets the English frame 1, while
    // Spanish gets frame 0.
    for (const auto& [code, frame] :
         std::vector<std::pair<std::string, int>>{{"es", 0}, {"en", 1}, {"fr", 1}}) {
        HudGame game;
        game.language.setOverride(code);
        auto& rt = game.board("Nivel1");
        // Several updates pass before the check, so a panel that ran through its frames as an
        // animation would be caught showing the wrong language.
        game.frames(3);
        auto* panel = rt.first<match::QpanelPuntos>();
        EXPECT_EQ(panel->frame, frame) << code;
        EXPECT_EQ(panel->frameSpeed, 0) << code;
    }
}

TEST(HudPanelPuntos, DrawsItsImageThenTheScoreCentredInYellow) {
    HudGame game;
    game.board("Nivel1");
    // Set after the board is made, since creating the panel puts the score back to 0.
    game.state.puntos = 1500;
    auto entries = game.drawn();
    const int image = game.sprites.find("Qspr_panelPuntos");
    ASSERT_EQ(spritesOf(entries, image).size(), 1u);
    auto score = texts(entries);
    // Searched by its text, because the target bar draws an outlined text of its own in the same
    // picture.
    auto found = std::find_if(score.begin(), score.end(), [](const Entry& t) { return t.text == "1500"; });
    ASSERT_NE(found, score.end());
    const Entry& e = *found;
    // With centred alignment this x is the middle of the number, so the score stays in place in
    // the panel as it gains digits.
    EXPECT_EQ(e.x, match::kPanelPuntos.x + 100);
    EXPECT_EQ(e.y, match::kPanelPuntos.y + 62);
    EXPECT_EQ(e.halign, platform::HAlign::Centre);
    EXPECT_EQ(e.main, kYellow);
    EXPECT_EQ(e.outline, platform::kBlack);
    EXPECT_EQ(e.radius, 1);
    EXPECT_EQ(e.font, 1);
}

TEST(HudBackKey, LeavesEachKindOfBoardItsOwnWay) {
    struct Case {
        std::string board, sceneAfter;
    };
    // A campaign board returns to the map, and both spellings of a competition board return to the
    // competition room. A challenge board keeps its scene, because there the key opens an end
    // screen on top of the board; the next test checks that screen.
    for (const Case& c : std::vector<Case>{{"Nivel12", "mapaMundi1"},
                                           {"Competicion3", "RoomCompeticion"},
                                           {"XCompeticion", "RoomCompeticion"},
                                           {"Desafio5", "Desafio5"}}) {
        HudGame game;
        auto& rt = game.board(c.board);
        game.pressBack();
        EXPECT_EQ(rt.sceneName(), c.sceneAfter) << c.board;
    }
}

TEST(HudBackKey, OnAChallengeOpensTheChallengeEndScreenOnce) {
    HudGame game;
    auto& rt = game.board("Desafio2");
    game.pressBack();
    ASSERT_TRUE(rt.exists<match::QfinPartida3>());
    EXPECT_EQ(rt.first<match::QfinPartida3>()->x, 0);
    EXPECT_EQ(rt.first<match::QfinPartida3>()->y, 300);
    // The second press comes while the screen from the first is still up, and must neither stack
    // another nor leave the board.
    game.pressBack();
    // Counting by the base type `QfinPartida` takes in the end screens of all three kinds, so a
    // second screen of another kind would show up here too.
    EXPECT_EQ(rt.count<match::QfinPartida>(), 1);
    EXPECT_EQ(rt.sceneName(), "Desafio2");
}

TEST(HudBackKey, DoesNothingWhileAnotherEndScreenShows) {
    HudGame game;
    auto& rt = game.board("Desafio2");
    // A campaign screen is put on a challenge board on purpose: if the key still opened its own
    // screen, it would be a `QfinPartida3`, which the last check can tell apart.
    match::requestEndScreen(rt, core::EndScreenKind::Campaign);
    game.pressBack();
    EXPECT_EQ(rt.count<match::QfinPartida>(), 1);
    EXPECT_FALSE(rt.exists<match::QfinPartida3>());
}

TEST(HudBackKey, OtherKeysDoNothing) {
    HudGame game;
    auto& rt = game.board("Nivel12");
    // The keys are pressed one after another on the same board, each fully released before the
    // next, so the final scene check covers all three.
    for (platform::Key key : {platform::Key::Left, platform::Key::Right, platform::Key::Space}) {
        const long f = rt.frameNumber() + 1;
        game.frame({{f, platform::InputEvent::KeyDown, 0, 0, 0, key}});
        game.frame({{f + 1, platform::InputEvent::KeyUp, 0, 0, 0, key}});
    }
    EXPECT_EQ(rt.sceneName(), "Nivel12");
}

// Target bar -----------------------------------------------------------------------------------

TEST(HudBarraPuntos, IsEmptyUntilTheFirstPoints) {
    HudGame game;
    // A target of 0 is the case where the bar could wrongly look full: the rule gives a full bar
    // for it as soon as it is run with points. Frames that pass without points must leave the
    // scale at 0.
    game.state.objetivoPuntos = 0;
    auto& rt = game.board("Competicion1");
    game.frames(5);
    EXPECT_EQ(rt.first<match::QbarraPuntos>()->scaleX, 0);
}

TEST(HudBarraPuntos, TheRuleShowsTheShareOfTheTargetAndNeverMoreThanFull) {
    struct Case {
        double objetivo;
        int puntos;
        double scale;
    };
    // The scale is points over target, capped at 1: 250 of 1000 gives 0.25, and 5000 of 1000 would
    // give 5 but stays at 1. A target of 0 cannot be divided by, so any points fill the bar. The
    // case 2999 of 3000 shows that the share is not rounded up to full.
    for (const Case& c : std::vector<Case>{{0, 10, 1},  // no record yet: full at once
                                           {1000, 250, 0.25},
                                           {3000, 2999, 2999.0 / 3000},
                                           {1000, 1000, 1},
                                           {1000, 5000, 1}}) {
        HudGame game;
        game.state.objetivoPuntos = c.objetivo;
        auto& rt = game.board("Nivel1");
        game.state.puntos = c.puntos;
        // The rule is called by hand, since the points were set directly and not earned by a move.
        match::targetBarRule(rt);
        EXPECT_DOUBLE_EQ(rt.first<match::QbarraPuntos>()->scaleX, c.scale)
            << c.puntos << " of " << c.objetivo;
    }
}

TEST(HudBarraPuntos, TheRuleWithoutABarDoesNothing) {
    HudGame game;
    game.scene("Vacia");
    // Started directly and not through `board`, which would add a bar. The rule has to cope with
    // finding none, even though there are points to show.
    auto& rt = game.start("Vacia");
    game.state.puntos = 10;
    match::targetBarRule(rt);
    EXPECT_FALSE(rt.exists<match::QbarraPuntos>());
}

TEST(HudBarraPuntos, DrawsTheTrackTheStretchedFillAndTheTarget) {
    HudGame game;
    game.state.objetivoPuntos = 8000;
    auto& rt = game.board("Nivel1");
    game.state.puntos = 2000;
    // 2000 of 8000 points stretch the fill to a quarter, while the track behind it keeps its full
    // width.
    match::targetBarRule(rt);
    auto entries = game.drawn();

    auto track = spritesOf(entries, game.sprites.find("Qspr_barraPuntosFondo"));
    auto fill = spritesOf(entries, game.sprites.find("Qspr_barraPuntos"));
    ASSERT_EQ(track.size(), 1u);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(track[0].sprite.scaleX, 1);
    EXPECT_DOUBLE_EQ(fill[0].sprite.scaleX, 0.25);
    // The fill's origin is at its left edge, so stretching it leaves x where it was and moves just
    // the right end.
    EXPECT_EQ(fill[0].sprite.x, match::kBarraPuntos.x);

    // The checks in the loop run only when the text turns up, so without this flag a target that
    // was never drawn would pass unnoticed.
    bool found = false;
    for (const Entry& e : texts(entries)) {
        if (e.text != "8000") continue;
        found = true;
        EXPECT_EQ(e.x, match::kBarraPuntos.x + 110);
        EXPECT_EQ(e.y, match::kBarraPuntos.y - 3);
        EXPECT_EQ(e.halign, platform::HAlign::Left);
        EXPECT_EQ(e.main, platform::kWhite);
        EXPECT_EQ(e.outline, platform::kBlack);
        EXPECT_EQ(e.radius, 1);
        EXPECT_EQ(e.font, 2);
    }
    EXPECT_TRUE(found);
}

// The star markers stand over the fill wherever the score has taken it, lit once the score
// earns their stars (half the target one star, the whole target two).
TEST(HudBarraPuntos, StarMarkersStayOverTheFillLitOnceEarned) {
    struct Case {
        double objetivo;
        int puntos;
        std::vector<int> frames;  // of the half-target star and the whole-target pair
    };
    // The pairs on either side of a limit fix where each star lights: 3999 of 8000 lights none and
    // 4000 lights the first, 7999 still lights one and 8000 lights all three. Points past the
    // target change nothing more, and a negative score lights nothing.
    for (const Case& c : std::vector<Case>{{8000, 0, {0, 0, 0}},
                                           {8000, 3999, {0, 0, 0}},
                                           {8000, 4000, {1, 0, 0}},
                                           {8000, 7999, {1, 0, 0}},
                                           {8000, 8000, {1, 1, 1}},
                                           {8000, 12000, {1, 1, 1}},
                                           {8000, -50, {0, 0, 0}},  // a lost supply
                                           // No record yet: lit with the first points, not before.
                                           {0, 0, {0, 0, 0}},
                                           {0, 10, {1, 1, 1}}}) {
        HudGame game;
        game.state.objetivoPuntos = c.objetivo;
        auto& rt = game.board("Nivel1");
        game.state.puntos = c.puntos;
        // With no points the rule is left out, as on a board where nothing has been scored. The
        // case with target 0 and score 0 depends on this: the bar stays empty and its stars unlit.
        if (c.puntos != 0) match::targetBarRule(rt);
        const auto entries = game.drawn();
        const int fill = game.sprites.find("Qspr_barraPuntos");
        const int star = game.sprites.find("Qspr_barraPuntosEstrella");
        ASSERT_GE(star, 0);
        long fillAt = -1;
        std::vector<Entry> stars;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].kind != Entry::Sprite) continue;
            if (entries[i].sprite.sprite == fill) fillAt = static_cast<long>(i);
            if (entries[i].sprite.sprite == star) {
                EXPECT_GT(static_cast<long>(i), fillAt) << c.puntos << ": a star under the fill";
                stars.push_back(entries[i]);
            }
        }
        // Fixes the count before the loop uses k as an index into both the expected frames and the
        // marker table.
        ASSERT_EQ(stars.size(), 3u) << c.puntos;
        for (size_t k = 0; k < stars.size(); ++k) {
            EXPECT_EQ(stars[k].sprite.frame, c.frames[k]) << c.puntos << " of " << c.objetivo;
            // Stars are drawn in the order of `kStarMarkers`, so the k-th star found belongs to
            // the k-th marker: the half-target one first, then the pair.
            EXPECT_EQ(stars[k].sprite.x, match::kBarraPuntos.x + match::kStarMarkers[k].offsetX);
            EXPECT_EQ(stars[k].sprite.y, match::kBarraPuntos.y + match::kStarMarkerY);
        }
    }
}

// The half-target star sits where the fill's edge stands at half the target, the pair inside
// the fill's end.
TEST(HudBarraPuntos, StarMarkersSitWhereTheirScoreTakesTheFill) {
    // The fill grows in proportion to the score, so half the target puts its edge at half the
    // bar's width. A change to the bar's width must move this marker with it.
    EXPECT_EQ(match::kStarMarkers[0].offsetX, match::kBarraPuntosWidth / 2);
    for (const match::StarMarker& m : match::kStarMarkers) {
        // `offsetX` is a star's centre, so half its size is added to find its right edge, which
        // has to stay short of the bar's end.
        EXPECT_LT(m.offsetX + match::kStarMarkerHalfSize, match::kBarraPuntosWidth) << m.offsetX;
    }
    // The pair side by side, not over each other.
    EXPECT_GE(match::kStarMarkers[2].offsetX - match::kStarMarkers[1].offsetX,
              2 * match::kStarMarkerHalfSize - 4);
    // The star's top and bottom edges, measured from the bar's y, must keep strictly between 4 and
    // 40.
    EXPECT_GT(match::kStarMarkerY - match::kStarMarkerHalfSize, 4);
    EXPECT_LT(match::kStarMarkerY + match::kStarMarkerHalfSize, 40);
    // The picture is the size the layout counts on.
    HudGame game;
    const int star = game.sprites.find("Qspr_barraPuntosEstrella");
    ASSERT_GE(star, 0);
    // The layout works with half the star's size as a constant; a redrawn picture of another width
    // would make the edges checked above wrong.
    EXPECT_EQ(game.sprites.at(star).width, 2 * match::kStarMarkerHalfSize);
}

TEST(HudBarraPuntos, AnEmptyBarDrawsNoFill) {
    HudGame game;
    game.board("Nivel1");
    // At scale 0 the fill is left out of the drawing altogether, not drawn with no width.
    EXPECT_TRUE(spritesOf(game.drawn(), game.sprites.find("Qspr_barraPuntos")).empty());
}

// Floating text --------------------------------------------------------------------------------

TEST(HudTextoFlotante, RisesThirtyPixelsAndGoesOnTheUpdateThatBringsItTo469) {
    // The text climbs one pixel per update: from 500 it stands at 470 after 30 updates, and the
    // 31st takes it to 469 and removes it. The pointer `t` must not be used after that last
    // update.
    HudGame game;
    auto& rt = game.board("Nivel1");
    game.state.pausa = 1;  // feedback keeps moving under a pause
    match::createFloatingText(rt, 100, 500, "+20");
    auto* t = rt.first<match::textoFlotante>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->yOrigen, 500);
    EXPECT_EQ(t->texto, "+20");
    // No colour was passed, so this is the default.
    EXPECT_EQ(t->color, kYellow);
    game.frames(30);
    ASSERT_TRUE(rt.exists<match::textoFlotante>());
    EXPECT_EQ(t->y, 470);
    game.frame();
    EXPECT_FALSE(rt.exists<match::textoFlotante>());
}

TEST(HudTextoFlotante, IsDrawnFivePixelsRightInItsColourWithATwoPixelOutline) {
    HudGame game;
    auto& rt = game.board("Nivel1");
    match::createFloatingText(rt, 100, 500, "+60", platform::Colour{0, 255, 255});
    // One update before drawing lifts the text from 500 to 499, which is the y checked below; x is
    // drawn at 100 + 5 = 105 while the object itself is at 100.
    game.frame();
    bool found = false;
    for (const Entry& e : texts(game.drawn())) {
        if (e.text != "+60") continue;
        found = true;
        EXPECT_EQ(e.x, 105);
        EXPECT_EQ(e.y, 499);
        EXPECT_EQ(e.main, (platform::Colour{0, 255, 255}));
        EXPECT_EQ(e.outline, platform::kBlack);
        EXPECT_EQ(e.radius, 2);
        EXPECT_EQ(e.font, 1);
    }
    EXPECT_TRUE(found);
}

// Particle -------------------------------------------------------------------------------------

TEST(HudParticulas, SpinsFadesAndGoesOnItsNinthUpdate) {
    HudGame game;
    auto& rt = game.board("Nivel1");
    game.state.pausa = 1;
    match::createParticle(rt, 132, 256, 4);
    auto* p = rt.first<match::Qparticulas>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 132);
    EXPECT_EQ(p->y, 256);
    EXPECT_EQ(p->frame, 0);  // the frame comes from `color` at the first update
    // Each update turns the star by 25 degrees and takes 0.08 off its opacity. After the eighth it
    // stands at 200 degrees and 1 - 0.64 = 0.36, still faintly visible; the ninth removes it, so
    // it goes before it has faded out fully.
    for (int update = 1; update <= 8; ++update) {
        game.frame();
        ASSERT_TRUE(rt.exists<match::Qparticulas>()) << update;
        // Compared with a tolerance, as the values come from repeated floating-point steps.
        EXPECT_NEAR(p->rotation, 25 * update, 1e-9);
        EXPECT_NEAR(p->opacity, 1 - 0.08 * update, 1e-9);
        EXPECT_EQ(p->frame, 4) << "no animation, update " << update;
        EXPECT_EQ(p->contador, 1);
    }
    game.frame();
    EXPECT_FALSE(rt.exists<match::Qparticulas>());
}

TEST(HudParticulas, ShowsTheFrameOfEachColour) {
    for (double color : {0.0, 1.0, 2.0, 3.0, 4.0, 5.0}) {
        HudGame game;
        auto& rt = game.board("Nivel1");
        match::createParticle(rt, 0, 0, color);
        // One update, so that `frame` has been taken from the colour by the time the picture is
        // drawn.
        game.frame();
        auto entries = spritesOf(game.drawn(), game.sprites.find("Qspr_particulas"));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].sprite.frame, color);
    }
}

TEST(HudParticulas, TheStarShowsItsColourFromItsFirstPicture) {
    HudGame game;
    auto& rt = game.board("Nivel1");
    // Drawn with no update in between. The object's `frame` is still 0 at this point, so the
    // drawing has to use the colour itself, or the first picture would flash the star of colour 0.
    match::createParticle(rt, 0, 0, 3);
    auto entries = spritesOf(game.drawn(), game.sprites.find("Qspr_particulas"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].sprite.frame, 3) << "drawn before its first update";
}

// A removed gem pops: its own picture swells about its centre and fades over the first frames
// of its particle, then only the star is left.
TEST(HudParticulas, ARemovedGemPopsInItsOwnPicture) {
    HudGame game;
    auto& rt = game.board("Nivel1");
    core::Qgema& gem = rt.create<core::Qgema>(128, 256);
    // A frame other than the first, so that a pop that forgot which gem it came from would show
    // the wrong picture.
    gem.showFrame(3);
    gem.remove();
    const int gemSprite = game.sprites.find("Qspr_gema");
    // Starting values of an ordinary gem. Each later picture is compared with the one before it.
    double lastScale = 1, lastOpacity = 1;
    for (int age = 0; age < match::Qparticulas::kPopFrames; ++age) {
        SCOPED_TRACE(age);
        std::vector<Entry> pops;
        // Gems at rest are drawn at scale 1, so being larger than that marks a pop. It also means
        // the very first pop picture must already have grown.
        for (const Entry& e : spritesOf(game.drawn(), gemSprite))
            if (e.sprite.scaleX > 1) pops.push_back(e);
        ASSERT_EQ(pops.size(), 1u);
        const platform::SpriteDraw& d = pops[0].sprite;
        EXPECT_EQ(d.frame, 3);
        // The gem at (128, 256) is 64 pixels wide and high, so its centre is (160, 288). To keep
        // that centre the drawn corner must move out as the picture grows: at scale 1.5, for
        // instance, x would be 160 - 48 = 112.
        EXPECT_NEAR(d.x + 32 * d.scaleX, 160, 1e-9) << "centred on the gem";
        EXPECT_NEAR(d.y + 32 * d.scaleY, 288, 1e-9);
        // The size may stand still from one frame to the next but not shrink, while the opacity on
        // the next line has to fall each time.
        EXPECT_GT(d.scaleX, lastScale - 1e-9);
        EXPECT_LT(d.opacity, lastOpacity);
        lastScale = d.scaleX;
        lastOpacity = d.opacity;
        game.frame();
    }
    for (const Entry& e : spritesOf(game.drawn(), gemSprite)) EXPECT_LE(e.sprite.scaleX, 1);
}

// Congratulation banner ------------------------------------------------------------------------

TEST(HudFelicitacion, SpringsSinksSettlesAndHoldsFor27Updates) {
    HudGame game;
    auto& rt = game.board("Nivel1");
    game.state.pausa = 1;
    match::createCongratulation(rt);
    auto* b = rt.first<match::QfelicitacionJugada>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 320);
    EXPECT_EQ(b->y, 780);
    struct Step {
        int update;
        double fase, scaleY, contador;
    };
    // The update after which each value holds.
    const std::vector<Step> steps = {{0, 0, 0.1, 0},  {4, 0, 1.7, 0},  {5, 1, 2.1, 0},
                                     {13, 1, 0.5, 0}, {14, 2, 0.3, 0}, {20, 2, 0.9, 0},
                                     {21, 3, 1.0, 0}, {22, 3, 1.0, 1}, {26, 3, 1.0, 5}};
    int done = 0;
    for (const Step& s : steps) {
        // The steps give updates since creation, so just the difference from the previous step is
        // run; the first step runs none and sees the banner as made.
        game.frames(s.update - done);
        done = s.update;
        ASSERT_TRUE(rt.exists<match::QfelicitacionJugada>()) << s.update;
        EXPECT_EQ(b->fase, s.fase) << s.update;
        EXPECT_NEAR(b->scaleY, s.scaleY, 1e-6) << s.update;
        EXPECT_EQ(b->contador, s.contador) << s.update;
        EXPECT_EQ(b->scaleX, 1);
    }
    game.frame();
    EXPECT_FALSE(rt.exists<match::QfelicitacionJugada>());
}

TEST(HudFelicitacion, OnlyOneAtATimeAndAnotherOnceItHasGone) {
    HudGame game;
    auto& rt = game.board("Nivel1");
    match::createCongratulation(rt);
    game.frames(3);
    match::createCongratulation(rt);
    EXPECT_EQ(rt.count<match::QfelicitacionJugada>(), 1);
    EXPECT_EQ(rt.first<match::QfelicitacionJugada>()->fase, 0);  // still the first one
    // 3 + 24 = 27 updates, the lifetime of the first banner. Had the second request restarted it
    // or made another, one would still be there.
    game.frames(24);
    ASSERT_FALSE(rt.exists<match::QfelicitacionJugada>());
    match::createCongratulation(rt);
    EXPECT_EQ(rt.count<match::QfelicitacionJugada>(), 1);
}

TEST(HudFelicitacion, TakesTheImageSetOfTheLanguage) {
    for (const auto& [code, set] :
         std::vector<std::pair<std::string, std::string>>{{"es", "Qspr_felicitacion"},
                                                          {"en", "Qspr_felicitacionEn"},
                                                          {"", "Qspr_felicitacionEn"}}) {
        HudGame game;
        game.language.setOverride(code);
        auto& rt = game.board("Nivel1");
        match::createCongratulation(rt);
        EXPECT_EQ(rt.first<match::QfelicitacionJugada>()->sprite(), game.sprites.find(set)) << code;
    }
}

TEST(HudFelicitacion, EveryWordAndEachSideImageAreEquallyLikely) {
    HudGame game;
    auto& rt = game.board("Nivel1");
    const int words = game.sprites.at(game.sprites.find("Qspr_felicitacion")).frames;
    std::map<int, int> byFrame, byIndice;
    constexpr int kDraws = 4000;
    // One banner is allowed at a time, so each is removed before the next is made; otherwise the
    // later calls would do nothing and the same draw would be counted again.
    for (int i = 0; i < kDraws; ++i) {
        match::createCongratulation(rt);
        auto* b = rt.first<match::QfelicitacionJugada>();
        ++byFrame[static_cast<int>(b->frame)];
        ++byIndice[static_cast<int>(b->indice)];
        rt.remove(*b);
    }
    // A word that never came up would be absent from the map and so escape the loop below;
    // comparing the sizes catches it.
    ASSERT_EQ(static_cast<int>(byFrame.size()), words);
    for (const auto& [frame, n] : byFrame) {
        EXPECT_GE(frame, 0);
        EXPECT_LT(frame, words);
        // The count for each word may differ from an even share by 15 percent: with ten words, 400
        // give or take 60.
        EXPECT_NEAR(n, kDraws / words, kDraws / words * 0.15) << "frame " << frame;
    }
    ASSERT_EQ(byIndice.size(), 2u);
    // Two images over 4000 draws should give about 2000 each, with 200 allowed either way.
    // Checking one is enough, since the other holds the rest.
    EXPECT_NEAR(byIndice[0], kDraws / 2, kDraws * 0.05);
}

TEST(HudFelicitacion, KeepsItsWordAndDrawsTheSideImage200PixelsLeft) {
    HudGame game;
    auto& rt = game.board("Nivel1");
    match::createCongratulation(rt);
    auto* b = rt.first<match::QfelicitacionJugada>();
    const double word = b->frame;
    // Six updates bring the banner to a height of 1.9, well away from 1, so the checks below can
    // tell that the side image does not stretch with it.
    game.frames(6);
    EXPECT_EQ(b->frame, word);

    auto entries = game.drawn();
    auto side = spritesOf(entries, game.sprites.find("Qspr_general"));
    auto banner = spritesOf(entries, game.sprites.find("Qspr_felicitacion"));
    ASSERT_EQ(side.size(), 1u);
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(side[0].sprite.frame, b->indice);
    // The banner stands at x 320, and 320 - 200 = 120.
    EXPECT_EQ(side[0].sprite.x, 120);
    EXPECT_EQ(side[0].sprite.y, 780);
    EXPECT_EQ(side[0].sprite.scaleY, 1);
    EXPECT_NEAR(banner[0].sprite.scaleY, b->scaleY, 1e-9);
    // The side image goes under the banner.
    size_t sideAt = 0, bannerAt = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind != Entry::Sprite) continue;
        if (entries[i].sprite.sprite == game.sprites.find("Qspr_general")) sideAt = i;
        if (entries[i].sprite.sprite == game.sprites.find("Qspr_felicitacion")) bannerAt = i;
    }
    EXPECT_LT(sideAt, bannerAt);
}

// A banner still showing when the match ends, or made after, draws beneath the end screen and
// its dimming, whatever the order they were made in.
TEST(HudFelicitacion, DrawsBeneathTheEndScreen) {
    // Both orders are tried because objects at the same depth could be layered by age; the result
    // must not depend on which was made first.
    for (bool bannerFirst : {true, false}) {
        SCOPED_TRACE(bannerFirst ? "banner first" : "end screen first");
        HudGame game;
        auto& rt = game.board("Nivel1");
        if (bannerFirst) match::createCongratulation(rt);
        match::requestEndScreen(rt, core::EndScreenKind::Campaign);
        if (!bannerFirst) match::createCongratulation(rt);
        ASSERT_TRUE(rt.exists<match::QfelicitacionJugada>());
        const auto entries = game.drawn();
        const int banner = game.sprites.find("Qspr_felicitacion");
        // Both start at the list's size, which stands for not found, and the two asserts below
        // reject that value.
        size_t lastBanner = entries.size(), dim = entries.size();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].kind == Entry::Sprite && entries[i].sprite.sprite == banner)
                lastBanner = i;
            // Keeps the first rectangle, the dimming, while the banner's index above is
            // overwritten up to its last drawing. Comparing last with first means the whole banner
            // lies beneath.
            if (entries[i].kind == Entry::Rect && dim == entries.size()) dim = i;
        }
        ASSERT_LT(dim, entries.size()) << "the end screen dims the board";
        ASSERT_LT(lastBanner, entries.size()) << "the banner is drawn";
        EXPECT_LT(lastBanner, dim);
    }
}

// End screens ----------------------------------------------------------------------------------

TEST(HudFinPartida, TheKindComesFromTheSceneName) {
    struct Case {
        std::string scene;
        core::EndScreenKind kind;
    };
    // A name holding both words, `DesafioCompeticion`, counts as a competition, so that test has
    // to win over the challenge one. A name that fits neither falls back to the campaign.
    for (const Case& c : std::vector<Case>{{"Nivel7", core::EndScreenKind::Campaign},
                                           {"Competicion4", core::EndScreenKind::Competition},
                                           {"Desafio3", core::EndScreenKind::Challenge},
                                           {"DesafioCompeticion", core::EndScreenKind::Competition},
                                           {"roomPrueba", core::EndScreenKind::Campaign}}) {
        HudGame game;
        game.scene(c.scene);
        auto& rt = game.start(c.scene);
        EXPECT_EQ(core::endScreenKindOf(rt), c.kind) << c.scene;
    }
}

TEST(HudFinPartida, OpeningTwiceMakesOneScreen) {
    HudGame game;
    auto& rt = game.board("Nivel1");
    EXPECT_FALSE(match::endScreenExists(rt));
    match::requestEndScreen(rt, core::EndScreenKind::Competition);
    // A request of another kind, so the test can see which one was kept: the first stays and the
    // second is ignored, not swapped in.
    match::requestEndScreen(rt, core::EndScreenKind::Challenge);
    EXPECT_TRUE(match::endScreenExists(rt));
    EXPECT_EQ(rt.count<match::QfinPartida>(), 1);
    EXPECT_TRUE(rt.exists<match::QfinPartida2>());
}

TEST(HudFinPartida, OpensTheScreenOfEachKindAtItsPlace) {
    struct Case {
        core::EndScreenKind kind;
        const char* type;
    };
    // All three are opened on the same campaign board, which shows that the screen follows the
    // kind passed in and not the scene's name.
    for (const Case& c : std::vector<Case>{{core::EndScreenKind::Campaign, "QfinPartida1"},
                                           {core::EndScreenKind::Competition, "QfinPartida2"},
                                           {core::EndScreenKind::Challenge, "QfinPartida3"}}) {
        HudGame game;
        auto& rt = game.board("Nivel1");
        match::requestEndScreen(rt, c.kind);
        auto* screen = rt.first<match::QfinPartida>();
        ASSERT_NE(screen, nullptr);
        EXPECT_STREQ(screen->type().name, c.type);
        EXPECT_EQ(screen->x, 0);
        EXPECT_EQ(screen->y, 300);
    }
}

TEST(HudFinPartida, PausesTheMatchAndKeepsItPaused) {
    HudGame game;
    auto& rt = game.board("Nivel1");
    game.state.pausa = 0;
    match::requestEndScreen(rt, core::EndScreenKind::Campaign);
    // Checked before any frame has run: the pause takes hold as the screen is made, so no update
    // of the match slips in between.
    EXPECT_EQ(game.state.pausa, 1);
    game.frames(30);
    EXPECT_EQ(game.state.pausa, 1);
}

TEST(HudFinPartida, ShowsTheFirstStatisticsLineInTheLanguage) {
    for (const auto& [code, line] : std::vector<std::pair<std::string, std::string>>{
             {"es", "Destruidas = 17"}, {"en", "Explosions = 17"}}) {
        HudGame game;
        game.language.setOverride(code);
        auto& rt = game.board("Nivel1");
        // The total is set before the screen is asked for, and the screen is drawn without an
        // update, so the line has to be right in the very first picture.
        game.state.totalDestruidas = 17;
        match::requestEndScreen(rt, core::EndScreenKind::Campaign);
        std::vector<std::string> shown;
        for (const Entry& e : texts(game.drawn())) shown.push_back(e.text);
        EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end()) << code;
    }
}

}  // namespace
}  // namespace vorlen::testing
