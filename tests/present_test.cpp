// The presentation helpers: sound cues and the sound flag, the music rule, the language rule,
// outlined text, the colour tints and the smoke puff.

#include <gtest/gtest.h>

#include <cmath>

#include "core/present/language_rule.hpp"
#include "core/present/smoke.hpp"
#include "core/present/sound.hpp"
#include "core/present/text.hpp"
#include "platform/numbers.hpp"
#include "test_game.hpp"

namespace vorlen::testing {
namespace {

using platform::Colour;

// The flag gates a cue at the moment it is asked for. With sonidoFX at 0 the call to sonido
// reaches no output, and gestionSonido then turns the 0 into 1, so the same cue gets through.
TEST(Present, CuesPlayOnlyWithTheSoundFlag) {
    TestGame game;
    game.scene("A");
    game.start("A");
    game.state.sonidoFX = 0;
    core::sonido(*game.rt, 4);
    EXPECT_TRUE(game.soundOut.calls.empty());
    core::gestionSonido(*game.rt);
    EXPECT_EQ(game.state.sonidoFX, 1);
    core::sonido(*game.rt, 4);
    // The whole list is compared, so it also shows that the cue asked for while the flag was 0 was
    // dropped and not kept back to be played later.
    EXPECT_EQ(game.soundOut.calls, (std::vector<std::string>{"sound 4 10"}));
    EXPECT_TRUE(game.audio.isPlaying(4));
}

TEST(Present, CuesPlayOnTheFirstFrameOfASceneThatSwitchesTheFlagOn) {
    TestGame game;
    game.scene("Board").onStart = [](platform::Runtime& rt) {
        core::gestionSonido(rt);
        core::sonido(rt, 1);
    };
    // The flag must be 0 before start, because start runs onStart, which switches it on and plays
    // cue 1 at once. No frame is run in between, so a flag that took effect a frame late would
    // lose the cue.
    game.state.sonidoFX = 0;
    game.start("Board");
    EXPECT_EQ(game.audio.startedThisFrame(), (std::vector<int>{1}));
}

TEST(Present, TheMusicRuleKeepsAPlayingTrackAndReplacesAnother) {
    TestGame game;
    game.scene("A");
    game.start("A");
    core::startMusic(*game.rt, core::kMusicaElegir);
    EXPECT_EQ(game.audio.music(), core::kMusicaElegir);
    ASSERT_FALSE(game.soundOut.calls.empty());
    EXPECT_EQ(game.soundOut.calls.back(), "music 8");
    // This is a copy of the list, not a reference, so a second music call added by the next line
    // would show as a difference.
    const auto callsBefore = game.soundOut.calls;
    core::startMusic(*game.rt, core::kMusicaElegir);
    EXPECT_EQ(game.soundOut.calls, callsBefore);  // the track goes on, not restarted
    core::startMusic(*game.rt, core::kMusicIntro);
    EXPECT_EQ(game.audio.music(), core::kMusicIntro);
    EXPECT_EQ(game.soundOut.calls.back(), "music 6");
    game.audio.stopMusic();
    EXPECT_EQ(game.audio.music(), -1);
}

TEST(Present, OnlySpanishGivesSpanish) {
    TestGame game;
    game.scene("A");
    game.start("A");
    // The match is exact: "ES" and "es_ES" are not taken as Spanish, and whatever is not Spanish
    // gets the second text of byLanguage.
    for (const char* code : {"en", "fr", "", "ES", "es_ES", "pt"}) {
        game.language.setOverride("");
        game.language.setDeviceQuery([code] { return std::string(code); });
        EXPECT_FALSE(core::isSpanish(*game.rt)) << code;
        EXPECT_EQ(core::byLanguage(*game.rt, "Hola", "Hello"), "Hello") << code;
    }
    game.language.setDeviceQuery([] { return std::string("es"); });
    EXPECT_TRUE(core::isSpanish(*game.rt));
}

TEST(Present, TwoLanguageImagesStopOnTheirLanguagesFrame) {
    TestGame game;
    game.scene("A");
    game.start("A");
    auto& panel = game.rt->create<platform::Object>(0, 0);
    panel.frameSpeed = 1;
    // A moving panel caught between two frames shows that both the speed and the fraction are
    // overwritten: Spanish stops it on frame 0, English on frame 1.
    panel.frame = 0.5;
    game.language.setOverride("es");
    core::gestionarImagenIdioma(panel);
    EXPECT_EQ(panel.frame, 0);
    EXPECT_EQ(panel.frameSpeed, 0);
    game.language.setOverride("en");
    core::gestionarImagenIdioma(panel);
    EXPECT_EQ(panel.frame, 1);
}

// textoColor puts back the colour it found but leaves the font it was given: the canvas starts
// with font 0 and ends with font 1, that of the last call. Alignment is no argument, so the entry
// carries the one set on the canvas beforehand.
TEST(Present, OutlinedTextLeavesTheDrawingColourAndKeepsItsFont) {
    platform::RecordingCanvas canvas;
    const Colour before{12, 34, 56};
    canvas.setColour(before);
    canvas.setFont(0);
    canvas.setHAlign(platform::HAlign::Centre);
    core::textoColor(canvas, 320, 40, 2, 1500.0, Colour{255, 255, 0}, Colour{0, 0, 0}, 3);
    core::textoColor(canvas, 10, 20, 0, "Hola", Colour{255, 0, 0}, Colour{0, 0, 255}, 1);
    EXPECT_EQ(canvas.colour(), before);
    EXPECT_EQ(canvas.font(), 1);
    ASSERT_EQ(canvas.entries.size(), 2u);
    const auto& score = canvas.entries[0];
    EXPECT_EQ(score.text, "1500");
    EXPECT_EQ(score.radius, 2);
    EXPECT_EQ(score.font, 3);
    EXPECT_EQ(score.halign, platform::HAlign::Centre);
    EXPECT_EQ(score.main, (Colour{255, 255, 0}));
    EXPECT_EQ(score.outline, (Colour{0, 0, 0}));
    EXPECT_EQ(canvas.entries[1].radius, 0);
}

TEST(Present, NumbersAreDrawnInPlainDecimalForm) {
    // Negative zero loses its sign, 1e7 is written without an exponent, and 0.999999 shows as 1
    // since the digits are rounded, not cut.
    const struct {
        double value;
        const char* text;
    } cases[] = {{1500, "1500"}, {0, "0"},       {-0.0, "0"},        {-3, "-3"},
                 {2.5, "2.5"},   {1e7, "10000000"}, {0.999999, "1"}, {12.25, "12.25"}};
    for (const auto& c : cases) EXPECT_EQ(platform::formatNumber(c.value), c.text) << c.value;
}

TEST(Present, RealsCompareWithinTheTolerance) {
    double scale = 0.1;
    int steps = 0;
    // Ten tenths added up as doubles give 0.9999999999999999, so a plain less-than would run a
    // tenth step. The tolerance makes the loop stop after nine.
    while (platform::approxLess(scale, 1)) {
        scale += 0.1;
        ++steps;
    }
    EXPECT_EQ(steps, 9);
    // These lines bracket the tolerance: a difference of 0.000001 counts as equal, one of 0.0001
    // does not.
    EXPECT_TRUE(platform::approxEqual(1.000001, 1));
    EXPECT_FALSE(platform::approxGreater(1.000001, 1));
    EXPECT_TRUE(platform::approxGreater(1.0001, 1));
}

TEST(Present, RealsReadAsCountsTakeTheNearestWholeNumber) {
    // Halves go away from zero (2.5 to 3, -2.5 to -3), values beyond an int stop at its limits,
    // and NaN gives 0.
    const struct {
        double real;
        int whole;
    } cases[] = {{10, 10},         {9.999999, 10}, {10.000001, 10},     {2.5, 3},
                 {-2.5, -3},       {-0.4, 0},      {1e300, 2147483647}, {-1e300, -2147483647 - 1},
                 {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(platform::nearestInt(c.real), c.whole) << c.real;
}

TEST(Present, RealsTakenAsFramesKeepTheirWholePart) {
    // Here the fraction is cut towards zero, so -2.9 gives -2 where rounding down would give -3.
    // The limits and NaN behave as in nearestInt.
    const struct {
        double real;
        int whole;
    } cases[] = {
        {2.9, 2},         {-2.9, -2}, {0, 0}, {1e300, 2147483647}, {-1e300, -2147483647 - 1},
        {std::nan(""), 0}};
    for (const auto& c : cases) EXPECT_EQ(platform::wholeInt(c.real), c.whole) << c.real;
}

TEST(Present, TintsFollowTheColourIndex) {
    // Only indexes 0 to 5 have a tint and others give black. The index is compared with tolerance,
    // so 2.000001 still gives the tint of 2.
    const struct {
        double index;
        Colour tint;
    } cases[] = {{0, {0, 255, 0}},     {1, {0, 255, 255}}, {2, {255, 255, 0}}, {3, {255, 0, 0}},
                 {4, {255, 0, 255}},   {5, {255, 255, 255}}, {-1, {0, 0, 0}},  {100, {0, 0, 0}},
                 {6, {0, 0, 0}},       {2.000001, {255, 255, 0}}};
    for (const auto& c : cases) EXPECT_EQ(core::QdevolverBlend(c.index), c.tint) << c.index;
}

TEST(Present, SmokePuffsRiseFadeAndLeave) {
    TestGame game;
    game.scene("A");
    game.start("A");
    core::smokePuff(*game.rt, 100, 100);
    ASSERT_EQ(game.rt->objectsInOrder().size(), 1u);
    // The pointer is read only after the first 10 frames. By frame 35 the puff has left the scene,
    // so the last check asks the scene's list instead.
    const platform::Object* puff = game.rt->objectsInOrder().front();
    game.frames(10);
    EXPECT_LT(puff->y, 100);
    EXPECT_LT(puff->opacity, 1);
    game.frames(25);
    EXPECT_TRUE(game.rt->objectsInOrder().empty());
}

}  // namespace
}  // namespace vorlen::testing
