// The rating of a campaign match: the star rule, the campaign progress it stores, the
// shrink-in and the touch that leaves.

#include "match/rating.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "match/end_screens.hpp"
#include "menus/game_setup.hpp"
#include "platform/canvas.hpp"
#include "progress/save_file.hpp"
#include "test_game.hpp"

namespace vorlen::testing {
namespace {

// A campaign board scene and the world map; the rating is created as the end screen would.
struct RatingGame : TestGame {
    std::vector<std::string> saveWarnings;

    RatingGame() {
        menus::registerTypes(types);
        scene("mapaMundi1");
        scene("Nivel12");
        saves.setWarningSink(
            [](void* self, const std::string& line) {
                static_cast<RatingGame*>(self)->saveWarnings.push_back(line);
            },
            this);
    }

    match::QvaloracionPartida& rate(int puntos, double objetivo = 2000) {
        if (!rt) start("Nivel12");
        state.numNivel = 12;
        state.puntos = puntos;
        state.objetivoPuntos = objetivo;
        return rt->create<match::QvaloracionPartida>(140, 415);
    }

    double stored(std::string_view section, std::string_view key) {
        saves.open(progress::kSaveFile);
        const double v = saves.readReal(section, key, -1);
        saves.close();
        return v;
    }
    void store(std::string_view section, std::string_view key, double value) {
        saves.open(progress::kSaveFile);
        saves.writeReal(section, key, value);
        saves.close();
    }

    void touchDown() {
        platform::InputEvent down;
        down.frame = rt->frameNumber() + 1;
        down.kind = platform::InputEvent::Down;
        down.x = 600;
        down.y = 900;
        frame({down});
    }
};

TEST(RatingStars, HalfTheTargetEarnsOneStarTheWholeTargetTwo) {
    struct Case {
        double puntos, objetivo;
        int stars;
    };
    for (const Case& c : std::vector<Case>{{0, 2000, 0},
                                           {999, 2000, 0},
                                           {999.99998, 2000, 0},
                                           {999.999995, 2000, 1},
                                           {1000, 2000, 1},
                                           {1999, 2000, 1},
                                           {1999.999995, 2000, 2},
                                           {2000, 2000, 2},
                                           {7000, 2000, 2},
                                           // The tolerance from the target's side.
                                           {1000, 2000.00004, 0},
                                           {1000, 2000.00001, 1},
                                           {2000, 2000.000005, 2}}) {
        EXPECT_EQ(match::starsForScore(c.puntos, c.objetivo), c.stars) << c.puntos;
        // The match keeps a whole score; the target, handed over as a real, may be any.
        if (c.puntos != std::floor(c.puntos)) continue;
        RatingGame game;
        auto& rating = game.rate(static_cast<int>(c.puntos), c.objetivo);
        EXPECT_EQ(rating.estrellas, c.stars) << c.puntos;
        EXPECT_EQ(rating.frame, c.stars) << c.puntos;
        EXPECT_EQ(rating.frameSpeed, 0);
    }
}

TEST(RatingStars, TheImageOfTheLanguage) {
    for (const auto& [lang, sprite] : std::vector<std::pair<std::string, std::string>>{
             {"es", "Qspr_valoracion"}, {"en", "Qspr_valoracionEn"}, {"pt", "Qspr_valoracionEn"}}) {
        RatingGame game;
        game.language.setOverride(lang);
        EXPECT_EQ(game.rate(1500).sprite(), game.sprites.find(sprite)) << lang;
    }
}

// One save folder through a board's successive finishes.
TEST(RatingRewards, StarsAndCoinsOnlyOnImprovementUnlockAndExperienceOnEveryStar) {
    struct Finish {
        int puntos;
        double estrellas2;                 // the best the rating finds stored
        double stars, coins, unlock, exp;  // stored afterwards (-1: never written)
    };
    const std::vector<Finish> finishes = {
        {1200, -1, 1, 12, 1, 1200},  // first finish, one star: coins +2
        {2400, 1, 2, 17, 1, 3600},   // two stars: coins +5
        {1500, 2, 2, 17, 1, 5100},   // one star after two: only unlock and experience
        {2000, 2, 2, 17, 1, 7100},   // two stars again: no new best
        {900, 2, 2, 17, 1, 7100},    // no star: nothing
    };
    RatingGame game;
    game.store(progress::Coins::kSection, progress::Coins::kCantidad, 10);
    for (const Finish& f : finishes) {
        auto& rating = game.rate(f.puntos);
        EXPECT_EQ(rating.estrellas2, f.estrellas2 < 0 ? 0 : f.estrellas2) << f.puntos;
        EXPECT_EQ(game.stored(progress::Estrellas::kSection, "Nivel12"), f.stars) << f.puntos;
        EXPECT_EQ(game.stored(progress::Coins::kSection, progress::Coins::kCantidad), f.coins)
            << f.puntos;
        EXPECT_EQ(game.stored(progress::Desbloqueos::kSection, "Nivel13"), f.unlock) << f.puntos;
        EXPECT_EQ(game.stored(progress::Experiencia::kSection, progress::Experiencia::kExp), f.exp)
            << f.puntos;
        rating.remove();
    }
    EXPECT_FALSE(game.saves.isOpen());
    EXPECT_TRUE(game.saveWarnings.empty());
}

TEST(RatingRewards, NoStarWritesNothing) {
    RatingGame game;
    game.rate(999);
    for (const auto& [section, key] : std::vector<std::pair<std::string_view, std::string>>{
             {progress::Estrellas::kSection, "Nivel12"},
             {progress::Coins::kSection, std::string(progress::Coins::kCantidad)},
             {progress::Desbloqueos::kSection, "Nivel13"},
             {progress::Experiencia::kSection, std::string(progress::Experiencia::kExp)}})
        EXPECT_EQ(game.stored(section, key), -1) << key;
}

TEST(RatingRewards, AFirstFinishWithTwoStarsGivesFiveCoins) {
    RatingGame game;
    game.rate(2000);
    EXPECT_EQ(game.stored(progress::Coins::kSection, progress::Coins::kCantidad), 5);
    EXPECT_EQ(game.stored(progress::Estrellas::kSection, "Nivel12"), 2);
}

TEST(RatingRewards, TheLastBoardUnlocksTheKeyPastIt) {
    RatingGame game;
    game.start("Nivel12");
    game.state.numNivel = 89;
    game.state.puntos = 3000;
    game.state.objetivoPuntos = 2000;
    game.rt->create<match::QvaloracionPartida>(140, 415);
    EXPECT_EQ(game.stored(progress::Desbloqueos::kSection, "Nivel90"), 1);
}

// Shrink-in and leaving ---------------------------------------------------------------------------

TEST(RatingLeaving, ShrinksInSixteenFramesAndIgnoresTouchesMeanwhile) {
    RatingGame game;
    auto& rating = game.rate(1500);
    EXPECT_EQ(rating.scaleX, 5);
    EXPECT_EQ(rating.scaleY, 5);
    game.touchDown();  // held from now on
    game.frames(15);
    EXPECT_EQ(game.rt->sceneName(), "Nivel12");
    EXPECT_EQ(rating.scaleX, 1);
    EXPECT_EQ(rating.scaleY, 1);
    // The touch held since the shrink-in leaves on the first frame at scale 1.
    game.frame();
    EXPECT_EQ(game.rt->sceneName(), "mapaMundi1");
}

TEST(RatingLeaving, WaitsForATouchThenGoesByItsStars) {
    struct Case {
        int puntos;
        const char* scene;
    };
    for (const Case& c :
         std::vector<Case>{{999, "Nivel12"}, {1000, "mapaMundi1"}, {2000, "mapaMundi1"}}) {
        RatingGame game;
        game.rate(c.puntos);
        game.frames(60);
        ASSERT_TRUE(game.rt->exists<match::QvaloracionPartida>());
        game.tap(600, 100);
        EXPECT_EQ(game.rt->sceneName(), c.scene) << c.puntos;
        // No star restarts the board: the rating is gone with the old scene.
        EXPECT_FALSE(game.rt->exists<match::QvaloracionPartida>()) << c.puntos;
    }
}

// A quick click or a touchpad tap: the press and the release reach the game in one frame, so
// the touch is never seen held.
TEST(RatingLeaving, APressReleasedInItsOwnFrameLeavesAsWell) {
    for (int touch : {0, 1}) {
        RatingGame game;
        game.rate(1500);
        game.frames(20);
        platform::InputEvent down;
        down.frame = game.rt->frameNumber() + 1;
        down.kind = platform::InputEvent::Down;
        down.touch = touch;
        down.x = 320;
        down.y = 480;
        platform::InputEvent up = down;
        up.kind = platform::InputEvent::Up;
        game.frame({down, up});
        EXPECT_EQ(game.rt->sceneName(), "mapaMundi1") << "touch " << touch;
    }
}

TEST(RatingLeaving, TheSecondTouchPointLeavesAsWell) {
    RatingGame game;
    game.rate(1500);
    game.frames(20);
    platform::InputEvent down;
    down.frame = game.rt->frameNumber() + 1;
    down.kind = platform::InputEvent::Down;
    down.touch = 1;
    down.x = 10;
    down.y = 10;
    game.frame({down});
    game.frame();
    EXPECT_EQ(game.rt->sceneName(), "mapaMundi1");
}

// Through the campaign end screen: the score it rates includes the restraint bonus.
TEST(RatingThroughTheEndScreen, RatesTheFinalScore) {
    RatingGame game;
    game.store(progress::Partida::kSection, progress::Partida::kCantMision3, 3);
    game.scenes.at(game.scenes.add([] {
        platform::SceneDefinition s;
        s.name = "Nivel30";
        s.objects.push_back({"QmisionColor3", 16, 852, {}, {}, "test"});
        return s;
    }()));
    auto& rt = game.start("Nivel30");
    game.state.numNivel = 30;
    game.state.objetivoPuntos = 6000;
    game.state.puntos = 1000;  // below half: the lose jingle, then the bonus makes two stars
    match::requestEndScreen(rt, core::EndScreenKind::Campaign);
    game.frames(105);
    auto* rating = rt.first<match::QvaloracionPartida>();
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->estrellas, 2);
    EXPECT_EQ(game.stored(progress::Estrellas::kSection, "Nivel30"), 2);
    EXPECT_EQ(game.stored(progress::Desbloqueos::kSection, "Nivel31"), 1);
    EXPECT_EQ(game.stored(progress::Experiencia::kSection, progress::Experiencia::kExp), 6000);
}

// What the rating writes once it has shrunk into place: the coins it has just earned, if any,
// and the line that asks for the touch that now acts, by its stars.
TEST(RatingShows, TheCoinsJustEarnedAndTheTapLineOnceATouchActs) {
    struct Case {
        int puntos;
        double bestStored;
        std::vector<std::string> texts;  // once shrunk, in drawing order
    };
    const std::vector<Case> cases = {
        {2000, 0, {"+5", "Toca para seguir"}},
        {1200, 0, {"+2", "Toca para seguir"}},
        {1200, 2, {"Toca para seguir"}},  // no new best: no coins
        {900, 0, {"Toca para repetir"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puntos);
        RatingGame game;
        game.start("Nivel12");
        if (c.bestStored > 0) game.store(progress::Estrellas::kSection, "Nivel12", c.bestStored);
        auto& rating = game.rate(c.puntos);
        const auto texts = [&] {
            platform::RecordingCanvas canvas;
            game.rt->draw(canvas);
            std::vector<std::string> out;
            for (const auto& e : canvas.entries)
                if (e.kind == platform::RecordingCanvas::Entry::OutlinedText) out.push_back(e.text);
            return out;
        };
        game.frames(15);
        ASSERT_GT(rating.scaleX, 1);
        EXPECT_TRUE(texts().empty()) << "while it shrinks a touch does nothing";
        game.frame();
        ASSERT_EQ(rating.scaleX, 1);
        EXPECT_EQ(texts(), c.texts);
    }
}

}  // namespace
}  // namespace vorlen::testing
