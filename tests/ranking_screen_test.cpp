// The ranking screen RoomPuntos: the scores worked out from the save file and posted, the rank
// display, the leaderboards button, the load of the challenge leaderboard into players.tyl and
// the diagnostic listing of that cache, driven through the real objects and the scripted
// game services.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/match_state.hpp"
#include "menus/game_setup.hpp"
#include "menus/ranking.hpp"
#include "platform/canvas.hpp"
#include "platform/game_services.hpp"
#include "progress/ranks.hpp"
#include "progress/save_file.hpp"
#include "test_game.hpp"

namespace vorlen::testing {
namespace {

using platform::Colour;
using platform::RecordingCanvas;
using Entry = RecordingCanvas::Entry;
using menus::QtextoCampa;
using menus::QtextoCompeti;
using menus::QtextoRango;

constexpr Colour kGreen{0, 255, 0}, kYellow{255, 255, 0}, kMagenta{255, 0, 255};
constexpr Colour kOrange{255, 160, 64};
// The experience at which a level begins.
constexpr double kLevel3Experience = 15000, kLevel6Experience = 90000, kLevel28Experience = 2835000;

// Sets up the real ranking scene, with an empty Inicio for the Back key to lead to. Save file
// warnings are gathered in a list, so a test can check that no file was opened while another was
// open.
struct RankingGame : TestGame {
    RankingGame() {
        menus::registerTypes(types);
        scene("Inicio");
        menus::defineRanking(scene("RoomPuntos"));
        // The sink is a plain function with a pointer beside it, so the lambda captures nothing
        // and gets the fixture through self. That pointer is the fixture's address, so the object
        // must stay where it is.
        saves.setWarningSink(
            [](void* self, const std::string& line) {
                static_cast<RankingGame*>(self)->warnings.push_back(line);
            },
            this);
    }

    // Opens and closes the save file around a single value, so that no file is left open when the
    // screen opens it for itself.
    void guardar(std::string_view section, const std::string& key, double value) {
        saves.open(progress::kSaveFile);
        saves.writeReal(section, key, value);
        saves.close();
    }
    void experiencia(double exp) { guardar(progress::Experiencia::kSection, "exp", exp); }

    // A scene holding only the given objects, at the origin.
    platform::Runtime& solo(std::initializer_list<const char*> types) {
        // The objects are listed before start, which builds the scene from that list. With nothing
        // else in the scene, what a test sees comes from the types it named.
        auto& s = scene("Otra");
        for (const char* type : types) s.objects.push_back({type, 0, 0, {}, {}, "test"});
        return start("Otra");
    }

    void pressBack() {
        // Events carry the number of the frame they belong to, so the press is stamped for the
        // coming frame and the release for the one after, matching the two frames run here.
        const long f = rt->frameNumber() + 1;
        frame({{f, platform::InputEvent::KeyDown, 0, 0, 0, platform::Key::Back}});
        frame({{f + 1, platform::InputEvent::KeyUp, 0, 0, 0, platform::Key::Back}});
    }

    std::vector<Entry> dibujado() {
        RecordingCanvas canvas;
        rt->draw(canvas);
        return canvas.entries;
    }
    // Finds the first outlined text that matches exactly, or null. The pointer leads into the
    // given vector, so keep the result of dibujado in a variable for as long as the entry is used.
    const Entry* texto(const std::vector<Entry>& entries, const std::string& text) {
        for (const Entry& e : entries)
            if (e.kind == Entry::OutlinedText && e.text == text) return &e;
        return nullptr;
    }

    std::vector<std::string> cache() { return progress::readLeaderboardCache(saves); }
    // Sets what the scripted service will answer. It must come before the scene starts or
    // restarts, as the loader asks for the leaderboard when the scene opens.
    void lbChallenge(std::vector<platform::LeaderboardEntry> entries) {
        services.boards[config.lbChallenge] = std::move(entries);
    }
    int lineas(const std::string& line) const {
        const auto& kept = debug.kept();
        return static_cast<int>(std::count(kept.begin(), kept.end(), line));
    }

    std::vector<std::string> warnings;
};

// The whole line must match, numbers included, but its place in the list does not matter.
bool has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Scores ---------------------------------------------------------------------------------------

TEST(RankingScreen, ScoresArePostedAsTheScreenOpens) {
    RankingGame game;
    game.experiencia(kLevel3Experience);
    // Boards 0 to 49 count; 50 and beyond do not.
    const std::pair<int, double> stars[] = {{0, 1}, {1, 2}, {49, 2}, {50, 2}, {89, 2}};
    for (const auto& [board, n] : stars)
        game.guardar(progress::Estrellas::kSection, progress::Estrellas::key(board), n);
    const std::pair<int, double> records[] = {{0, 10}, {1, 1000}, {5, 500}};
    for (const auto& [competition, best] : records)
        game.guardar(progress::Puntos::kSection, progress::Puntos::key(competition), best);
    game.guardar(progress::Desafio::kSection, "puntos", 777);

    platform::Runtime& rt = game.start("RoomPuntos");
    // At level 3 the stars that count are 1 + 2 + 2 = 5, and 5 * 3 = 15. Had boards 50 and 89
    // counted, it would be 27. The competition records add up to 1510, times 3 is 4530, while the
    // challenge points are taken as they are.
    EXPECT_EQ(rt.first<QtextoCampa>()->puntos, 15);
    EXPECT_EQ(rt.first<QtextoCompeti>()->puntos, 4530);
    EXPECT_EQ(rt.first<QtextoRango>()->puntos, 777);
    // The list is compared whole, which pins the order too: four posts, then one request for
    // places 1 to 50.
    EXPECT_EQ(game.services.calls,
              (std::vector<std::string>{"post vorlen_rank 3", "post vorlen_campaign 15",
                                        "post vorlen_competition 4530", "post vorlen_challenge 777",
                                        "load vorlen_challenge 1 50"}));
    // The message is built only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(game.warnings.empty())
        << "a file was opened while another was open: " << game.warnings.front();
}

TEST(RankingScreen, CampaignScoreIsTheStarsTimesTheLevel) {
    struct Case {
        double exp;
        double posted;
    };
    // Fifteen boards with 2 stars make 30. No experience means level 1, which leaves 30, and level
    // 3 makes it 90.
    for (const Case& c : {Case{0, 30}, Case{kLevel3Experience, 90}}) {
        SCOPED_TRACE(c.exp);
        RankingGame game;
        game.experiencia(c.exp);
        for (int board = 1; board <= 15; ++board)
            game.guardar(progress::Estrellas::kSection, progress::Estrellas::key(board), 2);
        game.start("RoomPuntos");
        EXPECT_EQ(game.rt->first<QtextoCampa>()->puntos, c.posted);
        // The cast to int matters: to_string of a double would give "30.000000" and match no call.
        EXPECT_TRUE(
            has(game.services.calls, "post vorlen_campaign " + std::to_string(int(c.posted))));
    }
}

TEST(RankingScreen, WithoutServicesNothingIsPostedLoadedOrShown) {
    RankingGame game;
    // Must be switched off before the scene starts, since the posts go out as it opens.
    game.services.isAvailable = false;
    game.guardar(progress::Desafio::kSection, "puntos", 4200);
    platform::Runtime& rt = game.start("RoomPuntos");
    EXPECT_EQ(rt.first<QtextoRango>()->puntos, 4200) << "the texts still show their values";

    // Without this wait the tap would be held back by the wipe, and the test would pass whether or
    // not the button looks at the services.
    game.frames(21);  // the opening wipe is gone
    game.soundOut.calls.clear();
    game.tap(320, 624);
    EXPECT_TRUE(game.services.calls.empty()) << game.services.calls.front();
    EXPECT_FALSE(has(game.soundOut.calls, "sound 4 10"));
    EXPECT_EQ(game.state.conexion, -1);
    EXPECT_EQ(rt.sceneName(), "RoomPuntos");
}

TEST(RankingScreen, CompetitionScoreInThousandsAboveOneHundredThousand) {
    struct Case {
        double puntos;
        const char* texto;
    };
    // The switch to thousands comes above 100000, with tolerance: 100000.000001 still counts as
    // 100000. Thousands are rounded to the nearest, so 150499 gives 150 and 150500 gives 151.
    const Case cases[] = {
        {0, "0"},          {99999, "99999"},  {100000, "100000"}, {100000.000001, "100000"},
        {100001, "100 K"}, {150499, "150 K"}, {150500, "151 K"},  {2329880, "2330 K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puntos);
        EXPECT_EQ(menus::competitionText(c.puntos), c.texto);
    }
}

TEST(RankingScreen, TextsAreDrawnInTheirColours) {
    RankingGame game;
    // The keys are spelled out here instead of being built by the key functions, so this also
    // holds the names used in the save file. With no experience saved the level is 1, and the 2
    // stars are shown as 2.
    game.guardar(progress::Estrellas::kSection, "Nivel3", 2);
    game.guardar(progress::Puntos::kSection, "Competicion2", 123456);
    game.guardar(progress::Desafio::kSection, "puntos", 8800);
    platform::Runtime& rt = game.start("RoomPuntos");
    const auto entries = game.dibujado();

    struct Case {
        const char* text;
        const platform::Object* at;  // where it is drawn; null for the rank display's fixed places
        double x, y;
        Colour main;
        int font;
        platform::HAlign align;
    };
    const Case cases[] = {
        {"2", rt.first<QtextoCampa>(), 0, 0, kGreen, 1, platform::HAlign::Centre},
        {"123 K", rt.first<QtextoCompeti>(), 0, 0, kYellow, 1, platform::HAlign::Centre},
        {"8800", rt.first<QtextoRango>(), 0, 0, kMagenta, 1, platform::HAlign::Centre},
        // In the labels' font, clear of the level line below it.
        {"Aspirante", nullptr, 170, 30, kOrange, 0, platform::HAlign::Left},
        {"Nivel - 1", nullptr, 170, 60, platform::kWhite, 2, platform::HAlign::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Entry* e = game.texto(entries, c.text);
        ASSERT_NE(e, nullptr);
        // The three scores are drawn where their objects stand, so moving those in the scene does
        // not break this check. The rank display's texts have fixed places.
        EXPECT_EQ(e->x, c.at ? c.at->x : c.x);
        EXPECT_EQ(e->y, c.at ? c.at->y : c.y);
        EXPECT_EQ(e->main, c.main);
        EXPECT_EQ(e->outline, platform::kBlack);
        EXPECT_EQ(e->radius, 2);
        EXPECT_EQ(e->font, c.font);
        EXPECT_EQ(e->halign, c.align);
    }
}

// Rank display --------------------------------------------------------------------------------

TEST(RankingScreen, RankDisplayFollowsTheLanguage) {
    struct Case {
        const char* lang;
        const char* rango;
        const char* nivel;
    };
    const Case cases[] = {
        {"es", "Soldado de Élite", "Nivel - 6"},
        {"en", "Elite Soldier", "Level - 6"},
        {"fr", "Elite Soldier", "Level - 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        RankingGame game;
        game.language.setOverride(c.lang);
        game.experiencia(kLevel6Experience);
        platform::Runtime& rt = game.start("RoomPuntos");
        const menus::Qrangos* rangos = rt.first<menus::Qrangos>();
        EXPECT_EQ(rangos->nivel, 6);
        EXPECT_EQ(rangos->rango, c.rango);
        // The insignia's frames count from 0 and the levels from 1, so level 6 shows frame 5,
        // standing still.
        EXPECT_EQ(rangos->frame, 5);
        EXPECT_EQ(rangos->frameSpeed, 0);
        const auto entries = game.dibujado();
        EXPECT_NE(game.texto(entries, c.rango), nullptr);
        EXPECT_NE(game.texto(entries, c.nivel), nullptr);
    }
}

TEST(RankingScreen, PastTheLastRankTheInsigniaStaysTheLast) {
    RankingGame game;
    // Past level 28 a level takes 10000000 more experience, so twelve steps lead to level 40. The
    // frame stays at 27, that of level 28, but the level shown and posted is not capped.
    game.experiencia(kLevel28Experience + 12 * 10000000);
    platform::Runtime& rt = game.start("RoomPuntos");
    const menus::Qrangos* rangos = rt.first<menus::Qrangos>();
    EXPECT_EQ(rangos->nivel, 40);
    EXPECT_EQ(rangos->rango, "Sub-Oficial de Intendencia");
    EXPECT_EQ(rangos->frame, 27);
    EXPECT_TRUE(has(game.services.calls, "post vorlen_rank 40"));
}

TEST(RankingScreen, BackKeyOnTheRankDisplayGoesToTheTitle) {
    RankingGame game;
    // The rank display is alone in the scene, so it must be the one that answers the Back key.
    game.solo({"Qrangos"});
    game.pressBack();
    EXPECT_EQ(game.rt->sceneName(), "Inicio");
}

// Leaderboards button --------------------------------------------------------------------------

TEST(RankingScreen, RankingButtonSwingsBetweenTenDegreesEachWay) {
    RankingGame game;
    game.solo({"Qranking"});
    const menus::Qranking* boton = game.rt->first<menus::Qranking>();
    struct Step {
        int frames;
        double rotation, fase;
    };
    // Down first, turning at -10.25 and at 10.25.
    const Step steps[] = {{1, -0.25, 0}, {39, -10, 0},   {1, -10.25, 1},
                          {1, -10, 1},   {81, 10.25, 2}, {1, 10, 2}};
    for (const Step& s : steps) {
        game.frames(s.frames);
        SCOPED_TRACE(game.rt->frameNumber());
        EXPECT_DOUBLE_EQ(boton->rotation, s.rotation);
        EXPECT_EQ(boton->fase, s.fase);
    }
}

TEST(RankingScreen, RankingButtonShowsTheLeaderboardsOnceTheWipeIsGone) {
    RankingGame game;
    game.start("RoomPuntos");
    game.tap(320, 624);
    EXPECT_FALSE(has(game.services.calls, "show")) << "held back by the opening wipe";

    game.frames(21);
    // Clears the sounds made so far, so the cue found below must come from the second tap.
    game.soundOut.calls.clear();
    game.tap(320, 624);
    EXPECT_TRUE(has(game.services.calls, "show"));
    EXPECT_TRUE(has(game.soundOut.calls, "sound 4 10"));
}

// Leaderboard load -----------------------------------------------------------------------------

const std::vector<platform::LeaderboardEntry> kFiveEntries = {
    {"Ana", "p1", 9000}, {"Bea", "p2", 8000}, {"Cai", "p3", 7000},
    {"Dov", "p4", 6000}, {"Eli", "p5", 5000},
};

TEST(RankingScreen, LoaderCachesTheNamesOfTheChallengeLeaderboard) {
    RankingGame game;
    game.lbChallenge(kFiveEntries);
    game.start("RoomPuntos");
    EXPECT_EQ(game.state.conexion, -1);
    EXPECT_EQ(game.state.numentries, 0);

    game.frames(2);  // the answer comes, and the same frame's update caches it
    // The state reads -5 once the names are cached. It is not the count negated: the load of three
    // names below ends at -5 as well.
    EXPECT_EQ(game.state.conexion, -5);
    EXPECT_EQ(game.state.numentries, 5);
    EXPECT_EQ(game.state.playername, (std::vector<std::string>{"Ana", "Bea", "Cai", "Dov", "Eli"}));
    EXPECT_EQ(game.state.playerscore, (std::vector<double>{9000, 8000, 7000, 6000, 5000}));
    EXPECT_EQ(game.cache(), (std::vector<std::string>{"Ana", "Bea", "Cai", "Dov", "Eli"}));
    // Once as each entry is read, once as it is cached.
    EXPECT_EQ(game.lineas("JUGADOR0: Ana"), 2);
    EXPECT_EQ(game.lineas("JUGADOR4: Eli"), 2);

    game.frames(5);
    EXPECT_EQ(game.state.conexion, -5) << "one write per answer";
}

TEST(RankingScreen, LoaderStateAsAnAnswerIsRead) {
    RankingGame game;
    // With a load of its own under way, a scripted answer could arrive during the test and change
    // the state checked here.
    game.services.isAvailable = false;  // no load of its own: the answers are the test's
    platform::Runtime& rt = game.start("RoomPuntos");
    auto* loader = rt.first<menus::comprobarLeaderBoards>();

    platform::ServicesAnswer answer;
    answer.fields["id"] = 1004.0;
    answer.fields["leaderboardid"] = game.config.lbChallenge;
    answer.fields["numentries"] = 3.0;
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        answer.fields["Player" + n] = "P" + n;
        answer.fields["Playerid" + n] = 100.0 + i;
        answer.fields["Score" + n] = 10.0 * i;
    }
    // The handler is called directly, with no frame run, to catch the state between reading and
    // caching. Normally both happen within one frame. The cache is written by the next update,
    // which takes the state from 5 to -5.
    loader->onServicesAnswer(answer);
    EXPECT_EQ(game.state.conexion, 5) << "2 + numentries once every entry is read";
    EXPECT_EQ(game.state.playerid, (std::vector<double>{100, 101, 102}));
    EXPECT_EQ(game.state.playerscore, (std::vector<double>{0, 10, 20}));
    EXPECT_TRUE(game.cache().empty()) << "cached on the next update";
    game.frame();
    EXPECT_EQ(game.state.conexion, -5);
    EXPECT_EQ(game.cache(), (std::vector<std::string>{"P0", "P1", "P2"}));
}

TEST(RankingScreen, OtherAnswersChangeOnlyTheLoadState) {
    struct Case {
        const char* name;
        double id;
        std::string leaderboard;
        double conexion;
    };
    const Case cases[] = {
        {"another kind of answer", 1001, "vorlen_challenge", -1},
        {"another leaderboard", 1004, "vorlen_rank", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RankingGame game;
        game.lbChallenge(kFiveEntries);
        game.start("RoomPuntos");
        game.frames(2);
        // The cases start from a finished load, so there are real names that a wrongly accepted
        // answer would overwrite.
        ASSERT_EQ(game.state.conexion, -5);

        platform::ServicesAnswer answer;
        answer.fields["id"] = c.id;
        answer.fields["leaderboardid"] = c.leaderboard;
        // An answer of another kind puts the state back to -1. One of the right kind for another
        // leaderboard gives 1, and its entries are not read, so Zed must not appear.
        answer.fields["numentries"] = 1.0;
        answer.fields["Player0"] = std::string("Zed");
        game.services.queueAnswer(answer);
        game.frames(2);
        EXPECT_EQ(game.state.conexion, c.conexion);
        EXPECT_EQ(game.state.numentries, 5);
        EXPECT_EQ(game.state.playername.front(), "Ana");
        EXPECT_EQ(game.cache().front(), "Ana");
    }
}

TEST(RankingScreen, AnAnswerWithNoEntriesCachesNothing) {
    RankingGame game;
    game.lbChallenge({});
    game.start("RoomPuntos");
    game.frames(4);
    // The state is 2 plus the number of entries, here 2 + 0. It stays there after four frames, as
    // the step to -5 belongs to a load that had names to cache.
    EXPECT_EQ(game.state.conexion, 2);
    EXPECT_EQ(game.state.numentries, 0);
    EXPECT_TRUE(game.cache().empty());
}

TEST(RankingScreen, ASmallerLoadLeavesTheHigherNamesCached) {
    RankingGame game;
    game.lbChallenge(kFiveEntries);
    game.start("RoomPuntos");
    game.frames(2);

    game.lbChallenge({{"Xia", "q1", 3}, {"Yul", "q2", 2}, {"Zoe", "q3", 1}});
    game.rt->restartScene();
    // One frame carries out the restart but does not yet bring the answer, so the lists hold the
    // new loader's starting values.
    game.frame();
    EXPECT_EQ(game.state.playername, (std::vector<std::string>{""}))
        << "a new loader starts afresh";
    EXPECT_EQ(game.state.playerscore, (std::vector<double>{-1}));
    game.frames(2);
    EXPECT_EQ(game.state.playername, (std::vector<std::string>{"Xia", "Yul", "Zoe"}));
    // Only the first three places are written again. The fourth and fifth keep the names of the
    // earlier load, so the cache can hold more names than the last answer did.
    EXPECT_EQ(game.cache(), (std::vector<std::string>{"Xia", "Yul", "Zoe", "Dov", "Eli"}));
}

// Listing --------------------------------------------------------------------------------------

TEST(RankingScreen, ListingShowsTheLoadStateAndTheCachedNames) {
    RankingGame game;
    // A value left by an earlier load, to show that creating the listing sets the state back to
    // -1.
    game.state.conexion = -5;
    game.solo({"mostrarDatosLeaderboards"});
    EXPECT_EQ(game.state.conexion, -1);
    const auto entries = game.dibujado();
    // Entry 0 is the clearing of the canvas, so the load state is entry 1.
    ASSERT_EQ(entries.size(), 2u) << "the clear and the load state only";
    const Entry& e = entries[1];
    EXPECT_EQ(e.text, "-1");
    EXPECT_EQ(e.x, 150);
    EXPECT_EQ(e.y, 10);
    EXPECT_EQ(e.main, platform::kBlack);
    EXPECT_EQ(e.outline, platform::kWhite);
    EXPECT_EQ(e.radius, 1);
    EXPECT_EQ(e.font, 2);
    EXPECT_EQ(e.halign, platform::HAlign::Left);
}

TEST(RankingScreen, ListingAfterALoadOfFiftyListsFifty) {
    RankingGame game;
    std::vector<std::string> names;
    for (int i = 0; i < 50; ++i) names.push_back("Jugador " + std::to_string(i));
    // The cache is written before the scene starts, because the listing has its names as soon as
    // it is created: they are checked without running a frame.
    progress::writeLeaderboardCache(game.saves, names);
    game.solo({"mostrarDatosLeaderboards"});
    EXPECT_EQ(game.rt->first<menus::mostrarDatosLeaderboards>()->nombres, names);
    const auto entries = game.dibujado();
    const Entry* last = game.texto(entries, "Jugador 49");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->x, 10);
    // Names are 20 apart starting at 30, so the fiftieth, at index 49, is at 1010.
    EXPECT_EQ(last->y, 30 + 20 * 49);
}

TEST(RankingScreen, ListingStopsAtTheFirstEmptyName) {
    RankingGame game;
    // Dov is stored beyond the gap and so is not listed, although the cache holds the name.
    progress::writeLeaderboardCache(game.saves, {"Ana", "Bea", "", "Dov"});
    game.solo({"mostrarDatosLeaderboards"});
    EXPECT_EQ(game.rt->first<menus::mostrarDatosLeaderboards>()->nombres,
              (std::vector<std::string>{"Ana", "Bea"}));
}

// Scene ----------------------------------------------------------------------------------------

TEST(RankingScreen, BackgroundAndMusicOfTheScreen) {
    struct Case {
        const char* lang;
        const char* fondo;
    };
    for (const Case& c : {Case{"es", "Qspr_fondoRanking"}, Case{"en", "Qspr_fondoRankingEn"}}) {
        SCOPED_TRACE(c.lang);
        RankingGame game;
        // Set before start, so that the language is known when the scene is built.
        game.language.setOverride(c.lang);
        game.start("RoomPuntos");
        const auto entries = game.dibujado();
        // The first sprite drawn is the background, as it lies beneath the others. The music is
        // the same in both languages.
        const auto sprite = std::find_if(entries.begin(), entries.end(),
                                         [](const Entry& e) { return e.kind == Entry::Sprite; });
        ASSERT_NE(sprite, entries.end());
        EXPECT_EQ(sprite->sprite.sprite, game.sprites.find(c.fondo));
        EXPECT_TRUE(has(game.soundOut.calls, "music 8"));
    }
}

TEST(RankingScreen, BackKeyLeadsToTheTitle) {
    RankingGame game;
    game.start("RoomPuntos");
    // No wait is needed here: unlike a tap on the leaderboards button, the Back key works while
    // the opening wipe is still running.
    game.pressBack();
    EXPECT_EQ(game.rt->sceneName(), "Inicio");
}

}  // namespace
}  // namespace vorlen::testing
