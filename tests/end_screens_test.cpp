// The end screens: what each keeps and plays as it opens, the staged statistics, the taps that
// leave, the one screen per match, and the restart and challenge exit buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/present/sound.hpp"
#include "match/end_screens.hpp"
#include "match/hud.hpp"
#include "match/missions.hpp"
#include "match/restart_exit.hpp"
#include "match/rating.hpp"
#include "menus/game_setup.hpp"
#include "platform/canvas.hpp"
#include "platform/numbers.hpp"
#include "progress/save_file.hpp"
#include "test_game.hpp"

namespace vorlen::testing {
namespace {

using platform::RecordingCanvas;
using Entry = RecordingCanvas::Entry;

// A board scene holding only the objects a case names, and the three scenes the end screens
// lead to. Every save-file problem (a file opened while another is open) is collected.
struct EndGame : TestGame {
    std::vector<std::string> saveWarnings;

    // The menu scenes are added without objects: a test that leaves a board just needs a scene of
    // that name to arrive in.
    EndGame() {
        menus::registerTypes(types);
        for (const char* menu : {"mapaMundi1", "RoomCompeticion", "roomDesafio"}) scene(menu);
        // The lambda captures nothing and gets the fixture back through the self pointer, so the
        // fixture must stay at one address for as long as the sink can be called.
        saves.setWarningSink(
            [](void* self, const std::string& line) {
                static_cast<EndGame*>(self)->saveWarnings.push_back(line);
            },
            this);
        config.lbChallenge = "LB_CHALLENGE";
    }

    // Builds the scene and starts it in one go, so saved values and the language override are set
    // before the call when the board should start with them. The named objects share one position;
    // a test that needs several apart fills the scene itself, as the booster menu test does.
    platform::Runtime& board(const std::string& name, const std::vector<std::string>& objects = {},
                             double x = 0, double y = 0) {
        auto& s = scene(name);
        for (const std::string& type : objects) s.objects.push_back({type, x, y, {}, {}, "test"});
        return start(name);
    }

    // Opens, reads and closes in one call, since a file left open would turn the next open into a
    // warning. The fallback of -1 stands apart from a stored 0, so a test can tell an absent key
    // from a zero score.
    double stored(std::string_view section, std::string_view key, double fallback = -1) {
        saves.open(progress::kSaveFile);
        const double v = saves.readReal(section, key, fallback);
        saves.close();
        return v;
    }
    void store(std::string_view section, std::string_view key, double value) {
        saves.open(progress::kSaveFile);
        saves.writeReal(section, key, value);
        saves.close();
    }
    double publicidad() {
        return stored(progress::Publicidad::kSection, progress::Publicidad::kCantidad, 0);
    }
    double experiencia() {
        return stored(progress::Experiencia::kSection, progress::Experiencia::kExp, 0);
    }

    bool called(const std::string& call) const {
        return std::find(soundOut.calls.begin(), soundOut.calls.end(), call) !=
               soundOut.calls.end();
    }
    // Looks up the shared base type, so one accessor serves the three kinds; the challenge
    // screen's QfinPartida3 is counted under it as well.
    match::QfinPartida* screen() const { return rt->first<match::QfinPartida>(); }

    // The statistics lines, at their place on the plates.
    std::vector<Entry> lines() {
        // Draws the current frame onto a new canvas without advancing the game. The x test keeps
        // the heading out: at stage 0 this yields one entry, where the unfiltered texts in the
        // last test yield two.
        RecordingCanvas canvas;
        rt->draw(canvas);
        std::vector<Entry> out;
        for (const Entry& e : canvas.entries)
            if (e.kind == Entry::OutlinedText && e.x == match::QfinPartida::kLineX)
                out.push_back(e);
        return out;
    }
    std::vector<Entry> spritesDrawn(const std::string& sprite) {
        RecordingCanvas canvas;
        rt->draw(canvas);
        std::vector<Entry> out;
        for (const Entry& e : canvas.entries)
            if (e.kind == Entry::Sprite && e.sprite.sprite == sprites.find(sprite))
                out.push_back(e);
        return out;
    }
};

constexpr core::EndScreenKind kKinds[] = {core::EndScreenKind::Campaign, core::EndScreenKind::Competition,
                                        core::EndScreenKind::Challenge};
// The board has to suit the kind, because one test also asks core::endScreenKindOf for the kind of
// the running board. The default covers Campaign and gives the function a return on every path.
const char* sceneFor(core::EndScreenKind kind) {
    switch (kind) {
        case core::EndScreenKind::Competition:
            return "Competicion3";
        case core::EndScreenKind::Challenge:
            return "Desafio2";
        default:
            return "Nivel12";
    }
}

// Opening -----------------------------------------------------------------------------------------

TEST(EndScreenCampaign, TheJingleIsWonFromExactlyHalfTheTarget) {
    struct Case {
        int puntos;
        double objetivo;
        int jingle;
    };
    // Half of 2000 is 1000, so 999 loses and 1000 wins. Half of 2000.00001 is 1000.000005, which
    // 1000 misses by 0.000005 and still wins.
    for (const Case& c : std::vector<Case>{{999, 2000, core::kSonidoLose},
                                           {1000, 2000, core::kSonidoWin},
                                           // Half the target within the tolerance.
                                           {1000, 2000.00001, core::kSonidoWin},
                                           {2500, 2000, core::kSonidoWin},
                                           {0, 2000, core::kSonidoLose}}) {
        EndGame game;
        auto& rt = game.board("Nivel12");
        // Music has to be playing for its stop to show, and the call list is cleared afterwards so
        // that its first entry comes from the end screen's opening.
        game.audio.playMusic(core::kMusicBoardB);
        game.soundOut.calls.clear();
        game.state.objetivoPuntos = c.objetivo;
        game.state.puntos = c.puntos;
        match::requestEndScreen(rt, core::EndScreenKind::Campaign);
        const int other = c.jingle == core::kSonidoWin ? core::kSonidoLose : core::kSonidoWin;
        EXPECT_TRUE(game.called("sound " + std::to_string(c.jingle) + " 10")) << c.puntos;
        EXPECT_FALSE(game.called("sound " + std::to_string(other) + " 10")) << c.puntos;
        // The music stops before the jingle.
        EXPECT_EQ(game.audio.music(), -1);
        EXPECT_EQ(game.soundOut.calls.front(), "stopmusic") << c.puntos;
    }
}

TEST(EndScreenCampaign, TheRestraintBonusIsPaidAfterTheJingleWasChosen) {
    EndGame game;
    game.store(progress::Partida::kSection, progress::Partida::kMision3, 2);
    game.store(progress::Partida::kSection, progress::Partida::kCantMision3, 4);
    auto& rt = game.board("Nivel12", {"QmisionColor3"});
    // A target of 2000 needs 1000 for a win, and the score is one short. Were the bonus paid
    // first, it would lift 999 to the mark, and sound 9, the win jingle, would play instead of 10.
    game.state.objetivoPuntos = 2000;
    game.state.puntos = 999;
    match::requestEndScreen(rt, core::EndScreenKind::Campaign);
    EXPECT_EQ(game.state.puntos, 999 + match::kMissionBonus);
    EXPECT_TRUE(game.called("sound 10 10"));
    EXPECT_FALSE(game.called("sound 9 10"));
}

TEST(EndScreenCampaign, TheRestraintBonusIsNotPaidOnceItsCountIsGone) {
    EndGame game;
    game.store(progress::Partida::kSection, progress::Partida::kCantMision3, 4);
    auto& rt = game.board("Nivel12", {"QmisionColor3"});
    game.state.mission(3).cantMision = 0;
    game.state.puntos = 700;
    match::requestEndScreen(rt, core::EndScreenKind::Campaign);
    EXPECT_EQ(game.state.puntos, 700);
}

TEST(EndScreenCampaign, StoresNothingButTheCounterTheRatingDoesTheRest) {
    EndGame game;
    auto& rt = game.board("Nivel12");
    game.state.objetivoPuntos = 100;
    game.state.puntos = 500;
    match::requestEndScreen(rt, core::EndScreenKind::Campaign);
    EXPECT_EQ(game.publicidad(), 1);
    EXPECT_EQ(game.experiencia(), 0);
    // The fallback -1 comes back, so no entry exists for the board, although 500 against a target
    // of 100 is a clear win. No frames have run since the request, so the rating that comes at
    // stage 5 has not appeared yet.
    EXPECT_EQ(game.stored(progress::Estrellas::kSection, "Nivel12"), -1);
}

TEST(EndScreenCompetition, TheBestScoreIsKeptOnlyWhenBeatenTheExperienceAlwaysGrows) {
    struct Case {
        double best;  // -1: none stored
        int puntos;
        double bestAfter;
    };
    // A board without a stored best acts like one with 0: 1500 is written, while a score of 0 does
    // not beat it and leaves the key absent, read back as -1. With 2000 stored, 1500 leaves the
    // best alone but still adds to the experience, 100 + 1500 = 1600.
    for (const Case& c : std::vector<Case>{{-1, 1500, 1500},
                                           {800, 1500, 1500},
                                           {1500, 1500, 1500},
                                           {2000, 1500, 2000},
                                           {-1, 0, -1}}) {
        EndGame game;
        if (c.best >= 0) game.store(progress::Puntos::kSection, "Competicion3", c.best);
        game.store(progress::Experiencia::kSection, progress::Experiencia::kExp, 100);
        auto& rt = game.board("Competicion3");
        game.audio.playMusic(core::kMusicBoardA);
        game.state.puntos = c.puntos;
        match::requestEndScreen(rt, core::EndScreenKind::Competition);
        EXPECT_EQ(game.stored(progress::Puntos::kSection, "Competicion3"), c.bestAfter) << c.best;
        EXPECT_EQ(game.experiencia(), 100 + c.puntos) << c.best;
        // No jingle; the music plays on.
        EXPECT_FALSE(game.called("sound 9 10"));
        EXPECT_FALSE(game.called("sound 10 10"));
        EXPECT_EQ(game.audio.music(), core::kMusicBoardA);
    }
}

TEST(EndScreenChallenge, TheRecordIsKeptAndPostedOnlyWhenBeaten) {
    struct Case {
        double record;  // -1: none stored
        int puntos;
        bool available;
        double recordAfter;
        bool posted;
    };
    // An equal score is no new record: 700 against 700 posts nothing. With the service
    // unavailable, 700 against 300 is still saved but not posted, so saving must not depend on the
    // service. As in the competition, a score of 0 writes no record.
    for (const Case& c : std::vector<Case>{{-1, 0, true, -1, false},
                                           {-1, 700, true, 700, true},
                                           {300, 700, true, 700, true},
                                           {300, 700, false, 700, false},
                                           {700, 700, true, 700, false},
                                           {900, 700, true, 900, false}}) {
        EndGame game;
        if (c.record >= 0)
            game.store(progress::Desafio::kSection, progress::Desafio::kPuntos, c.record);
        game.services.isAvailable = c.available;
        auto& rt = game.board("Desafio2");
        game.audio.playMusic(core::kMusicBoardB);
        game.state.puntos = c.puntos;
        match::requestEndScreen(rt, core::EndScreenKind::Challenge);
        const std::string label = std::to_string(c.record) + " " + std::to_string(c.puntos);
        EXPECT_EQ(game.stored(progress::Desafio::kSection, progress::Desafio::kPuntos),
                  c.recordAfter)
            << label;
        EXPECT_EQ(game.experiencia(), c.puntos) << label;
        const std::vector<std::string> posts =
            c.posted
                ? std::vector<std::string>{"post LB_CHALLENGE " + platform::formatNumber(c.puntos)}
                : std::vector<std::string>{};
        EXPECT_EQ(game.services.calls, posts) << label;
        // The win jingle whatever the score; the music plays on.
        EXPECT_TRUE(game.called("sound 9 10")) << label;
        EXPECT_EQ(game.audio.music(), core::kMusicBoardB);
    }
}

TEST(EndScreens, EachPausesCountsOnceAndKeepsTheSaveFileClosed) {
    for (core::EndScreenKind kind : kKinds) {
        EndGame game;
        auto& rt = game.board(sceneFor(kind));
        game.state.pausa = 0;
        // Three requests arrive in the same frame, the last with the kind worked out from the
        // running board. The second and third must do nothing once the first screen is there, or
        // the screen count and the saved counter below would exceed 1.
        match::requestEndScreen(rt, kind);
        match::requestEndScreen(rt, kind);
        match::requestEndScreen(rt, core::endScreenKindOf(rt));
        EXPECT_EQ(game.state.pausa, 1);
        // Stages last 21 frames, so 200 frames carry the screen past stage 6, reached at frame
        // 126. A later stage that counted again, changed the pause or left the save file open
        // would show up in the checks below.
        game.frames(200);
        EXPECT_EQ(rt.count<match::QfinPartida>(), 1);
        EXPECT_EQ(game.publicidad(), 1);
        EXPECT_EQ(game.state.pausa, 1);
        EXPECT_FALSE(game.saves.isOpen());
        // publicidad() above opens the file itself, so a screen that had left it open would have
        // raised a warning by now. The streamed message is evaluated on failure alone, which
        // matters because front() on an empty vector is undefined.
        EXPECT_TRUE(game.saveWarnings.empty()) << game.saveWarnings.front();
    }
}

TEST(EndScreens, TheImageShowsWhyInSpanishAndOneFrameInEnglish) {
    struct Case {
        const char* lang;
        double sinCombinaciones;
        double frame;
    };
    // Spanish has two images, frame 0 and frame 1, chosen by sinCombinaciones; English uses frame
    // 2 for both values.
    for (core::EndScreenKind kind : kKinds)
        for (const Case& c :
             std::vector<Case>{{"es", 0, 0}, {"es", 1, 1}, {"en", 0, 2}, {"en", 1, 2}}) {
            EndGame game;
            game.language.setOverride(c.lang);
            auto& rt = game.board(sceneFor(kind));
            game.state.sinCombinaciones = c.sinCombinaciones;
            match::requestEndScreen(rt, kind);
            auto* s = game.screen();
            EXPECT_EQ(s->frame, c.frame) << c.lang << c.sinCombinaciones;
            EXPECT_EQ(s->sprite(), game.sprites.find("Qspr_finPartida"));
            game.frames(10);
            EXPECT_EQ(s->frame, c.frame) << "the frame does not animate";
            EXPECT_EQ(s->x, 0);
            EXPECT_EQ(s->y, 300);
        }
}

TEST(EndScreens, SurvivorCountersAreClearedAsTheScreenOpensAndAtLaterStages) {
    struct Case {
        core::EndScreenKind kind;
        const char* panel;
        bool laterStages;
    };
    for (const Case& c :
         std::vector<Case>{{core::EndScreenKind::Campaign, "QexplosionesSurvivor", true},
                           {core::EndScreenKind::Campaign, "QtiempoSurvivor", true},
                           {core::EndScreenKind::Competition, "QexplosionesSurvivor", true},
                           {core::EndScreenKind::Competition, "QtiempoSurvivor", true},
                           {core::EndScreenKind::Campaign, "QpanelExplosiones", false}}) {
        EndGame game;
        game.store(progress::Partida::kSection, progress::Partida::kNumTipo, 10);
        auto& rt = game.board(sceneFor(c.kind), {c.panel}, 228, 12);
        // The search text leaves out the first letter, which is a small e in QexplosionesSurvivor
        // and a capital E in QpanelExplosiones, so both select the explosiones counter.
        const bool moves = std::string(c.panel).find("xplosiones") != std::string::npos;
        // A reference, not a copy: the assignments to counter below have to reach the game state,
        // and the checks have to read what the screen left there.
        int& counter = moves ? game.state.explosiones : game.state.globalTiempo;
        const bool survivor = std::string(c.panel).find("Survivor") != std::string::npos;
        counter = 7;
        match::requestEndScreen(rt, c.kind);
        EXPECT_EQ(counter, survivor ? 0 : 7) << c.panel;
        // A bonus granted after the screen opened is cleared at the rating's stage (campaign)
        // or at the next stage (competition).
        counter = 3;
        // 105 frames are five stages of 21, the point where the campaign's rating appears; a
        // competition clears again at its first stage, so 21 are enough. QpanelExplosiones is the
        // counter-case: its 3 stays.
        game.frames(c.kind == core::EndScreenKind::Campaign ? 105 : 21);
        EXPECT_EQ(counter, c.laterStages ? 0 : 3) << c.panel;
    }
}

// Statistics --------------------------------------------------------------------------------------

TEST(EndScreenStatistics, ALineMoreEveryTwentyOneFramesUpToStageSix) {
    EndGame game;
    auto& rt = game.board("Competicion3");
    game.state.totalDestruidas = 42;
    game.state.totalCombos4 = 5;
    game.state.totalCombos6 = 2;
    game.state.totalCombos8 = 1;
    match::requestEndScreen(rt, core::EndScreenKind::Competition);
    const std::vector<std::string> all = {"Destruidas = 42", "Combos +4 = 5", "Combos +6 = 2",
                                          "Combos +8 = 1"};
    const double ys[] = {340, 400, 460, 520};
    for (int stage = 0; stage <= 3; ++stage) {
        // Stage 0 is on show as soon as the screen opens, with one line. After that the twentieth
        // frame still shows the old number of lines, which equals the coming stage's number, and
        // the twenty-first adds one: at frame 21 stage 1 shows two.
        if (stage > 0) {
            game.frames(20);
            EXPECT_EQ(game.lines().size(), static_cast<size_t>(stage)) << "one frame early";
            game.frame();
        }
        EXPECT_EQ(game.screen()->fase, stage);
        auto shown = game.lines();
        ASSERT_EQ(shown.size(), static_cast<size_t>(stage + 1));
        for (int k = 0; k <= stage; ++k) {
            EXPECT_EQ(shown[k].text, all[k]);
            EXPECT_EQ(shown[k].x, 270);
            EXPECT_EQ(shown[k].y, ys[k]);
            EXPECT_EQ(shown[k].font, 1);
            EXPECT_EQ(shown[k].radius, 1);
            EXPECT_EQ(shown[k].main, platform::kWhite);
            EXPECT_EQ(shown[k].outline, platform::kBlack);
        }
    }
    // From stage 3 at frame 63 this runs far past stage 6 at frame 126. The stage must stop there
    // with its frame counter at rest, and stages 4 to 6 add no lines.
    game.frames(500);
    EXPECT_EQ(game.screen()->fase, 6);
    EXPECT_EQ(game.screen()->contador, 0);
    EXPECT_EQ(game.lines().size(), 4u);
}

TEST(EndScreenStatistics, TheFirstLineReadsByScreenAndLanguage) {
    struct Case {
        core::EndScreenKind kind;
        const char* lang;
        const char* line;
    };
    // The campaign alone translates this line: Spanish keeps Destruidas, while English and French
    // both read Explosions. The competition and challenge screens show the Spanish word under the
    // languages tried here. A screen that has just opened has one line, which is why one entry is
    // expected.
    for (const Case& c :
         std::vector<Case>{{core::EndScreenKind::Campaign, "es", "Destruidas = 12"},
                           {core::EndScreenKind::Campaign, "en", "Explosions = 12"},
                           {core::EndScreenKind::Campaign, "fr", "Explosions = 12"},
                           {core::EndScreenKind::Competition, "en", "Destruidas = 12"},
                           {core::EndScreenKind::Challenge, "en", "Destruidas = 12"},
                           {core::EndScreenKind::Challenge, "es", "Destruidas = 12"}}) {
        EndGame game;
        game.language.setOverride(c.lang);
        auto& rt = game.board(sceneFor(c.kind));
        game.state.totalDestruidas = 12;
        match::requestEndScreen(rt, c.kind);
        auto shown = game.lines();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.line) << c.lang;
    }
}

TEST(EndScreenCampaign, TheRatingArrivesAtStageFiveBesideTheLines) {
    EndGame game;
    auto& rt = game.board("Nivel12");
    match::requestEndScreen(rt, core::EndScreenKind::Campaign);
    // Stage 5 falls on frame 5 times 21 = 105, so no rating may be there at 104.
    game.frames(104);
    EXPECT_FALSE(rt.exists<match::QvaloracionPartida>());
    game.frame();
    auto* rating = rt.first<match::QvaloracionPartida>();
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->x, 140);
    EXPECT_EQ(rating->y, 415);
    game.frames(200);
    EXPECT_EQ(rt.count<match::QvaloracionPartida>(), 1);
    // Drawn over the end screen.
    RecordingCanvas canvas;
    rt.draw(canvas);
    // A later entry in the canvas is drawn on top of an earlier one. If the rating were not drawn
    // at all, ratingAt would stay 0 and the strict comparison would fail.
    size_t screenAt = 0, ratingAt = 0;
    for (size_t i = 0; i < canvas.entries.size(); ++i) {
        if (canvas.entries[i].kind != Entry::Sprite) continue;
        if (canvas.entries[i].sprite.sprite == game.sprites.find("Qspr_finPartida")) screenAt = i;
        if (canvas.entries[i].sprite.sprite == game.sprites.find("Qspr_valoracion")) ratingAt = i;
    }
    EXPECT_LT(screenAt, ratingAt);
}

// Leaving -----------------------------------------------------------------------------------------

TEST(EndScreenLeaving, TapsBeforeTheFirstStageAreIgnored) {
    struct Case {
        core::EndScreenKind kind;
        const char* destination;
    };
    for (const Case& c : std::vector<Case>{{core::EndScreenKind::Competition, "RoomCompeticion"},
                                           {core::EndScreenKind::Challenge, "roomDesafio"}}) {
        EndGame game;
        auto& rt = game.board(sceneFor(c.kind));
        match::requestEndScreen(rt, c.kind);
        // The tap lands in frame 21, whose input comes before the update that reaches stage 1.
        game.frames(20);
        game.tap(320, 450);
        EXPECT_EQ(rt.sceneName(), sceneFor(c.kind));
        EXPECT_EQ(game.screen()->fase, 1);
        // The stage is now 1 before the input is read, so the same tap at the same place leaves
        // the board.
        game.tap(320, 450);
        EXPECT_EQ(rt.sceneName(), c.destination);
    }
}

TEST(EndScreenLeaving, TheCampaignScreenHasNoTapOfItsOwn) {
    EndGame game;
    auto& rt = game.board("Nivel12");
    match::requestEndScreen(rt, core::EndScreenKind::Campaign);
    // 40 frames are well past stage 1, where the competition and challenge screens would already
    // leave on a tap, and well short of frame 105, so there is no rating yet that could take the
    // tap instead.
    game.frames(40);
    game.tap(500, 450);
    EXPECT_EQ(rt.sceneName(), "Nivel12");
}

TEST(EndScreenLeaving, AChallengeStopsItsJingleAsItLeaves) {
    EndGame game;
    auto& rt = game.board("Desafio2");
    match::requestEndScreen(rt, core::EndScreenKind::Challenge);
    game.frames(30);
    core::playJingle(rt, core::kSonidoWin);  // still playing as the player taps
    game.soundOut.calls.clear();
    game.tap(320, 450);
    EXPECT_EQ(rt.sceneName(), "roomDesafio");
    EXPECT_EQ(game.soundOut.calls.front(), "stop 9");
}

TEST(EndScreenLeaving, TheGameSelectionScreensAndMapTakeOver) {
    struct Case {
        const char* board;
        const char* destination;
    };
    for (const Case& c : std::vector<Case>{{"Competicion1", "RoomCompeticion"},
                                           {"Desafio1", "roomDesafio"},
                                           {"Nivel9", "mapaMundi1"}}) {
        // A plain TestGame, since buildScenes makes the scenes from the asset folder and the empty
        // menu scenes of EndGame are not wanted here.
        TestGame game;
        menus::registerTypes(game.types);
        std::vector<std::string> warnings;
        std::string error;
        ASSERT_TRUE(
            menus::buildScenes(game.scenes, game.types, VORLEN_TEST_ASSET_DIR, warnings, error));
        auto& rt = game.start(c.board);
        game.frames(3);
        game.state.puntos = static_cast<int>(game.state.objetivoPuntos) + 10;  // a starred board
        match::requestEndScreen(rt, core::endScreenKindOf(rt));
        // 130 frames bring the screen past stage 6 at frame 126. On Nivel9 the rating has been up
        // since frame 105, and the tap is left to it, because the campaign screen has none of its
        // own.
        game.frames(130);
        game.tap(320, 450);
        game.frames(3);
        EXPECT_EQ(rt.sceneName(), c.destination) << c.board;
    }
}

// The challenge exit button -----------------------------------------------------------------------

TEST(ExitDesafio, OpensTheChallengeScreenAndALaterEndOpensNoSecond) {
    EndGame game;
    game.store(progress::Desafio::kSection, progress::Desafio::kPuntos, 100);
    auto& rt =
        game.board("Desafio2", {"QexitDesafio"}, match::kExitDesafio.x, match::kExitDesafio.y);
    // 800 beats the stored 100, so one opening has a record to save, a post to send and experience
    // to add. Done twice, the experience would read 1600 and the post would be listed twice.
    game.state.puntos = 800;
    game.tap(match::kExitDesafio.x + 60, match::kExitDesafio.y + 40);
    ASSERT_TRUE(rt.exists<match::QfinPartida3>());
    // No groups left afterwards: the turn cycle asks again.
    game.state.sinCombinaciones = 1;
    match::requestEndScreen(rt, core::endScreenKindOf(rt));
    game.tap(match::kExitDesafio.x + 60, match::kExitDesafio.y + 40);
    game.frames(30);
    EXPECT_EQ(rt.count<match::QfinPartida>(), 1);
    EXPECT_EQ(game.publicidad(), 1);
    EXPECT_EQ(game.experiencia(), 800);
    EXPECT_EQ(game.stored(progress::Desafio::kSection, progress::Desafio::kPuntos), 800);
    EXPECT_EQ(game.services.calls, std::vector<std::string>{"post LB_CHALLENGE 800"});
}

TEST(ExitDesafio, StopsAJingleThatPlaysAndShowsTheLanguageImage) {
    for (const auto& [lang, frame] :
         std::vector<std::pair<std::string, double>>{{"es", 0}, {"en", 1}}) {
        EndGame game;
        game.language.setOverride(lang);
        auto& rt =
            game.board("Desafio2", {"QexitDesafio"}, match::kExitDesafio.x, match::kExitDesafio.y);
        auto* button = rt.first<match::QexitDesafio>();
        EXPECT_EQ(button->frame, frame);
        EXPECT_EQ(button->frameSpeed, 0);
        core::playJingle(rt, core::kSonidoLose);
        game.soundOut.calls.clear();
        game.tap(match::kExitDesafio.x + 60, match::kExitDesafio.y + 40);
        // The full list is compared: the lose jingle, 10, is stopped before the win jingle, 9,
        // starts, and no other sound call is made.
        EXPECT_EQ(game.soundOut.calls, (std::vector<std::string>{"stop 10", "sound 9 10"})) << lang;
    }
}

// The restart button ------------------------------------------------------------------------------

TEST(Restart, RebuildsTheBoardAndStopsTheJingleWithoutSaving) {
    EndGame game;
    auto& rt = game.board("Nivel12", {"Qrestart"}, match::kRestart.x, match::kRestart.y);
    // Restarting leads to the same scene name, so the name alone proves nothing. The object id
    // does: a rebuilt board has a new button with a different id.
    const platform::ObjectId before = rt.first<match::Qrestart>()->id();
    game.state.objetivoPuntos = 100;
    game.state.puntos = 10;
    match::requestEndScreen(rt, core::EndScreenKind::Campaign);  // the lose jingle plays
    const double counted = game.publicidad();
    game.soundOut.calls.clear();
    game.tap(match::kRestart.x + 40, match::kRestart.y + 40);
    EXPECT_EQ(rt.sceneName(), "Nivel12");
    EXPECT_FALSE(match::endScreenExists(rt));
    ASSERT_TRUE(rt.exists<match::Qrestart>());
    EXPECT_NE(rt.first<match::Qrestart>()->id(), before);
    EXPECT_EQ(game.soundOut.calls.front(), "stop 10");
    EXPECT_FALSE(game.audio.isPlaying(core::kSonidoLose));
    EXPECT_EQ(game.publicidad(), counted);
}

TEST(Restart, WorksDuringTheMatch) {
    EndGame game;
    auto& rt = game.board("Nivel12", {"Qrestart"}, match::kRestart.x, match::kRestart.y);
    const platform::ObjectId before = rt.first<match::Qrestart>()->id();
    game.tap(match::kRestart.x + 40, match::kRestart.y + 40);
    EXPECT_NE(rt.first<match::Qrestart>()->id(), before);
    // No jingle is playing here, so the button must not send a stop either; in the test above the
    // stop comes because the lose jingle still plays.
    EXPECT_TRUE(game.soundOut.calls.empty());
}

TEST(Restart, TheButtonsDoNothingWhileTheBoosterMenuIsOpen) {
    EndGame game;
    auto& s = game.scene("Desafio2");
    s.objects.push_back({"QpanelPuntos", 16, 12, {}, {}, "test"});
    s.objects.push_back({"Qrestart", match::kRestart.x, match::kRestart.y, {}, {}, "test"});
    s.objects.push_back(
        {"QexitDesafio", match::kExitDesafio.x, match::kExitDesafio.y, {}, {}, "test"});
    auto& rt = game.start("Desafio2");
    // The menu has to be open from the start, or the two taps below would prove nothing about it
    // holding the buttons back.
    ASSERT_TRUE(match::boosterMenuExists(rt));
    const platform::ObjectId before = rt.first<match::Qrestart>()->id();
    game.tap(match::kRestart.x + 40, match::kRestart.y + 40);
    game.tap(match::kExitDesafio.x + 60, match::kExitDesafio.y + 40);
    EXPECT_EQ(rt.first<match::Qrestart>()->id(), before);
    EXPECT_FALSE(match::endScreenExists(rt));
}

TEST(Restart, TheButtonsFitTheStripBelowTheBoard) {
    EndGame game;
    auto& rt = game.board("Desafio2", {});
    auto& restart = rt.create<match::Qrestart>(match::kRestart.x, match::kRestart.y);
    auto& exit = rt.create<match::QexitDesafio>(match::kExitDesafio.x, match::kExitDesafio.y);
    platform::Box r, e;
    ASSERT_TRUE(restart.box(r));
    ASSERT_TRUE(exit.box(e));
    for (const platform::Box& b : {r, e}) {
        EXPECT_GE(b.top, 840);
        EXPECT_LE(b.bottom, 960);
    }
    // Clear of the scimitar tool, and of the two mission panels of a campaign board.
    EXPECT_LE(r.right, 512);
    // The sum is 306, the right end of the panels. The exit button then has to end at or before
    // the restart button's left side, so that the two do not overlap.
    EXPECT_GE(r.left, 16 + 150 + 140);
    EXPECT_LE(e.right, r.left);
}

// Every end screen dims the board first, heads itself won or lost with the score against the
// target, and asks for a tap only from the frame in which a tap acts: the competition and
// challenge screens from stage 1, the campaign screen never (its rating asks).
TEST(EndScreenLook, DimsHeadsWonOrLostAndAsksForATapOnlyOnceItActs) {
    struct Case {
        core::EndScreenKind kind;
        int puntos, objetivo;
        const char* heading;
        bool asksForTap;
    };
    // The campaign is won from half the target, so 600 of 1000 wins and 400 does not. The other
    // two need the whole of it: 900 of 1000 loses, 1000 of 1000 wins. With a target of 0 the
    // heading drops the slash and the target and shows the score alone.
    const Case cases[] = {
        {core::EndScreenKind::Campaign, 600, 1000, "You made it!  600 / 1000", false},  // a star
        {core::EndScreenKind::Campaign, 400, 1000, "Not this time  400 / 1000", false},
        {core::EndScreenKind::Competition, 900, 1000, "Not this time  900 / 1000", true},
        {core::EndScreenKind::Challenge, 1000, 1000, "You made it!  1000 / 1000", true},
        // A first attempt at a competition has a target of 0: nothing scored is not a win.
        {core::EndScreenKind::Competition, 0, 0, "Not this time  0", true},
        {core::EndScreenKind::Competition, 50, 0, "You made it!  50", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        EndGame game;
        game.language.setOverride("en");
        auto& rt = game.board(sceneFor(c.kind));
        game.state.puntos = c.puntos;
        game.state.objetivoPuntos = c.objetivo;
        match::requestEndScreen(rt, c.kind);
        const auto drawn = [&] {
            RecordingCanvas canvas;
            rt.draw(canvas);
            return canvas.entries;
        };
        const auto texts = [&] {
            std::vector<std::string> out;
            for (const Entry& e : drawn())
                if (e.kind == Entry::OutlinedText) out.push_back(e.text);
            return out;
        };
        const auto entries = drawn();
        ASSERT_FALSE(entries.empty());
        // Finds the first rectangle. Without one, dim ends up equal to the size, and the ASSERT_LT
        // stops the test before the entries are indexed out of range.
        size_t dim = 0;
        while (dim < entries.size() && entries[dim].kind != Entry::Rect) ++dim;
        ASSERT_LT(dim, entries.size());
        EXPECT_EQ(entries[dim].x, 0);
        // A Rect entry keeps its extent in the sprite's x and y; 640 by 960 covers the screen.
        EXPECT_EQ(entries[dim].sprite.x, 640);
        EXPECT_EQ(entries[dim].sprite.y, 960);
        EXPECT_EQ(entries[dim].colour, platform::kBlack);
        const std::vector<std::string> first = texts();
        ASSERT_EQ(first.size(), 2u);  // the heading and the first statistics line
        EXPECT_EQ(first[0], c.heading);
        game.frames(20);
        EXPECT_EQ(game.screen()->fase, 0);
        EXPECT_EQ(texts().size(), 2u) << "a tap does nothing yet";
        game.frame();
        ASSERT_EQ(game.screen()->fase, 1);
        const std::vector<std::string> later = texts();
        // Stage 1 also brings a second statistics line, so the size of the list would not tell
        // whether the prompt is there; its text is counted instead.
        EXPECT_EQ(std::count(later.begin(), later.end(), "Tap to continue"), c.asksForTap ? 1 : 0);
    }
}

}  // namespace
}  // namespace vorlen::testing
