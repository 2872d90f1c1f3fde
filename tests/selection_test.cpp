// The competition and challenge selection screens: which competitions are open and what a
// tap on one hands to the pop-up; the challenge selectors, the surprise board and the play
// button.

#include <gtest/gtest.h>

#include <map>

#include "content/catalogue.hpp"
#include "core/present/sound.hpp"
#include "menu_game.hpp"
#include "menus/menu_scenes.hpp"
#include "menus/navigation.hpp"
#include "menus/scene_names.hpp"
#include "menus/selection_screens.hpp"

namespace vorlen::testing {
namespace {

using menus::Q_selectDesafio;
using menus::QselectCompeticion;
using progress::Desbloqueos;
using progress::Partida;
using progress::Puntos;

// Selectors are found by the board that unlocks them, 10 for the first competition and 50 for the
// fifth, so the order in which the scene creates them does not matter.
QselectCompeticion& competicion(MenuGame& game, int n) {
    for (QselectCompeticion* s : game.rt->all<QselectCompeticion>())
        if (s->nivelDesbloqueo == 10 * n) return *s;
    // A reference cannot say "not found", so a missing selector throws, and GoogleTest reports
    // that as a failure of the running test.
    throw std::runtime_error("no selector for competition " + std::to_string(n));
}

// Draws the current state once more onto a canvas of its own and keeps the outlined texts. The
// entries are copied because the canvas ends with the function.
std::vector<platform::RecordingCanvas::Entry> texts(MenuGame& game) {
    platform::RecordingCanvas canvas;
    game.rt->draw(canvas);
    std::vector<platform::RecordingCanvas::Entry> out;
    for (const auto& e : canvas.entries)
        if (e.kind == platform::RecordingCanvas::Entry::OutlinedText) out.push_back(e);
    return out;
}

// Text, main colour and font must all match in the same entry. The position is not compared, so
// tests have to look for texts that no other part of the screen shows.
bool drawn(MenuGame& game, const std::string& text, platform::Colour colour) {
    for (const auto& e : texts(game))
        if (e.text == text && e.main == colour && e.font == 2) return true;
    return false;
}

TEST(CompetitionSelection, WithNoSaveFileEveryCompetitionShowsItsUnlockingBoardInRed) {
    for (const char* lang : {"es", "en"}) {
        MenuGame game;
        game.language.setOverride(lang);
        game.start("RoomCompeticion");
        // Taps are held back while the wipe runs. Without this wait the taps below would do
        // nothing for the wrong reason.
        game.pastWipe();
        for (int n = 1; n <= 5; ++n) {
            QselectCompeticion& s = competicion(game, n);
            EXPECT_EQ(s.desbloqueado, 0);
            EXPECT_EQ(s.frame, 0);
            EXPECT_EQ(s.numNivel, 10 * n);
            const std::string label = std::string(lang) == "es" ? "Nivel " : "Level ";
            EXPECT_TRUE(drawn(game, label + std::to_string(10 * n), {255, 0, 0}))
                << lang << " " << n;
            // Tapping a locked competition must leave no trace: no pop-up opens, and destino stays
            // empty so that nothing can be started from it later.
            game.tapOn(s);
            EXPECT_FALSE(menus::competitionMenuOpen(*game.rt));
            EXPECT_EQ(game.state.destino, "");
        }
    }
}

// Competition n is open once board 10n is unlocked; its best score becomes the target.
TEST(CompetitionSelection, CompetitionNOpensOnceBoardTenNIsUnlocked) {
    for (const content::Competicion& c : content::competitions()) {
        SCOPED_TRACE(c.escena);
        MenuGame game;
        // Saved before start(), because the selectors read the save file as the screen opens.
        game.save(Desbloqueos::kSection, Desbloqueos::key(10 * c.numero), 1);
        // Each competition gets a different score, 1003 for the third, so a target taken from the
        // wrong entry would be noticed.
        game.save(Puntos::kSection, Puntos::key(c.numero), 1000 + c.numero);
        game.start("RoomCompeticion");
        game.pastWipe();
        // Each competition looks at its own board alone: with only board 30 unlocked, competition
        // 3 is open while 1 and 2 remain closed.
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(competicion(game, n).desbloqueado, n == c.numero ? 1 : 0) << n;
        QselectCompeticion& s = competicion(game, c.numero);
        EXPECT_EQ(s.frame, 1);
        EXPECT_TRUE(drawn(game, std::to_string(1000 + c.numero), {255, 255, 0}));
        game.tapOn(s);
        EXPECT_TRUE(menus::competitionMenuOpen(*game.rt));
        EXPECT_EQ(game.state.destino, c.escena);
        EXPECT_EQ(static_cast<int>(game.state.tipoJuego), c.tipoJuego);
        EXPECT_EQ(game.state.numTipo, c.numTipo);
        EXPECT_EQ(game.state.objetivoPuntos, 1000 + c.numero);
        // No cue of its own: the pop-up plays its cue.
        EXPECT_EQ(game.cues(core::kCueStart), 0);
    }
}

TEST(CompetitionSelection, TwoOpenCompetitionsAndAPopUpThatHoldsBackTheOthers) {
    MenuGame game;
    // The key is written out here instead of built with key(), which ties the test to the name as
    // it stands in players' save files.
    game.save(Desbloqueos::kSection, "Nivel10", 1);
    game.save(Desbloqueos::kSection, "Nivel20", 1);
    game.start("RoomCompeticion");
    game.pastWipe();
    EXPECT_EQ(competicion(game, 1).desbloqueado, 1);
    EXPECT_EQ(competicion(game, 2).desbloqueado, 1);
    EXPECT_EQ(competicion(game, 3).desbloqueado, 0);
    // A first attempt: the best score so far, and so the target, is 0.
    game.tapOn(competicion(game, 2));
    EXPECT_EQ(game.state.destino, "Competicion2");
    EXPECT_EQ(game.state.objetivoPuntos, 0);
    // Competition 1 is open too, so only the pop-up already showing can stop this tap. Both the
    // destination and the number of pop-ups must stay as they were.
    game.tapOn(competicion(game, 1));
    EXPECT_EQ(game.state.destino, "Competicion2");
    EXPECT_EQ(game.rt->countOf(*game.types.info("QmenuCompeticion")), 1);
}

TEST(CompetitionSelection, TapsWaitForTheWipeAndForTheSaveFile) {
    MenuGame game;
    game.save(Desbloqueos::kSection, "Nivel10", 1);
    game.start("RoomCompeticion");
    // Still inside the wipe. Competition 1 is unlocked, so the wipe is the only thing that can
    // hold the tap back.
    game.frames(20);
    game.tapOn(competicion(game, 1));
    EXPECT_FALSE(menus::competitionMenuOpen(*game.rt));

    // A screen without a wipe: a touch in the very first frame comes before the selector has
    // read whether its competition is open.
    TestGame bare;
    menus::registerTypes(bare.types);
    // The selector's pop-up type has to be known by name here, both for creating one and for the
    // count at the end.
    bare.types.add("QmenuCompeticion", &MenuCompeticionDePrueba::typeInfo(),
                   [] { return std::make_unique<MenuCompeticionDePrueba>(); });
    bare.scene("RoomCompeticion")
        .objects.push_back({"QselectCompeticion",
                            100,
                            100,
                            {{"nivelDesbloqueo", 30.0}, {"numNivel", 3.0}},
                            {},
                            "test"});
    bare.start("RoomCompeticion");
    bare.tap(170, 170);
    EXPECT_EQ(bare.rt->countOf(*bare.types.info("QmenuCompeticion")), 0);
    EXPECT_EQ(bare.state.destino, "");
}

TEST(ChallengeSelection, TheFirstStartsHighlightedAndATapMovesTheHighlight) {
    MenuGame game;
    // A board left over from earlier play; opening the screen must put it back to 1, matching the
    // highlighted first selector.
    game.state.numNivel = 6;
    game.start("roomDesafio");
    auto selectores = game.rt->all<Q_selectDesafio>();
    ASSERT_EQ(selectores.size(), 9u);
    EXPECT_EQ(game.state.numNivel, 1);
    for (size_t i = 0; i < selectores.size(); ++i) {
        EXPECT_EQ(selectores[i]->opacity, i == 0 ? 1 : 0.6);
        EXPECT_EQ(selectores[i]->frame, static_cast<double>(i));
        EXPECT_GE(selectores[i]->rotation, -10);
        EXPECT_LT(selectores[i]->rotation, 10);
        // The ninth selector is the surprise. Its board is drawn at random, so it has no fixed
        // value to compare.
        if (i < 8) {
            EXPECT_EQ(selectores[i]->nivel, static_cast<double>(i + 1));
        }
    }
    game.tapOn(*selectores[3]);
    EXPECT_EQ(game.state.numNivel, 1) << "held back by the wipe";
    game.pastWipe();
    game.tapOn(*selectores[3]);
    EXPECT_EQ(game.state.numNivel, 4);
    // One cue after two taps: the tap during the wipe was silent as well as without effect.
    EXPECT_EQ(game.cues(core::kCueStart), 1);
    for (size_t i = 0; i < selectores.size(); ++i)
        EXPECT_EQ(selectores[i]->opacity, i == 3 ? 1 : 0.6);
}

TEST(ChallengeSelection, PlayWithoutChoosingStartsDesafio1WithTheRecordAsTarget) {
    MenuGame game;
    game.save(progress::Desafio::kSection, progress::Desafio::kPuntos, 4321);
    game.start("roomDesafio");
    game.pastWipe();
    game.tapOn(game.only<menus::QbotonJugar>());
    EXPECT_EQ(game.rt->sceneName(), "Desafio1");
    // The target goes into the save file as well as the running state, and the two must agree.
    EXPECT_EQ(game.saved(Partida::kSection, Partida::kObjetivoPuntos), 4321);
    EXPECT_EQ(game.state.objetivoPuntos, 4321);
    EXPECT_EQ(game.cues(core::kCueStart), 1);
}

TEST(ChallengeSelection, TheSurpriseKeepsItsBoardForTheVisit) {
    MenuGame game;
    game.start("roomDesafio");
    game.pastWipe();
    Q_selectDesafio& sorpresa = *game.rt->all<Q_selectDesafio>().back();
    // Read before the tap and compared after 30 more frames, so a board drawn again on the tap or
    // during a later frame would show, apart from a chance repeat.
    const double nivel = sorpresa.nivel;
    game.tapOn(sorpresa);
    game.frames(30);
    EXPECT_EQ(sorpresa.nivel, nivel);
    game.tapOn(game.only<menus::QbotonJugar>());
    EXPECT_EQ(game.rt->sceneName(), menus::challengeSceneName(static_cast<int>(nivel)));
}

// Over many visits the surprise gives boards 1 and 8 half as often as each of 2 to 7.
TEST(ChallengeSelection, TheSurpriseFavoursTheMiddleBoards) {
    MenuGame game;
    game.start("roomDesafio");
    std::map<int, int> veces;
    // The chances are 1/14 for boards 1 and 8 and 2/14 for the six between, which add up to 1. In
    // 14000 visits that makes about 1000 and 2000, and the 12% margin allows 120 and 240 either
    // way.
    const int visitas = 14000;
    for (int v = 0; v < visitas; ++v) {
        game.rt->gotoScene("roomDesafio");
        // The frame lets the scene change take effect, so that the surprise read next belongs to
        // the new visit.
        game.frame();
        ++veces[static_cast<int>(game.rt->all<Q_selectDesafio>().back()->nivel)];
    }
    // Eight different whole numbers with 1 as the smallest and 8 as the largest can only be 1 to
    // 8, so no board is left out.
    ASSERT_EQ(veces.size(), 8u);
    EXPECT_EQ(veces.begin()->first, 1);
    EXPECT_EQ(veces.rbegin()->first, 8);
    for (const auto& [nivel, n] : veces) {
        const double expected = visitas * (nivel == 1 || nivel == 8 ? 1.0 / 14 : 1.0 / 7);
        EXPECT_NEAR(n, expected, expected * 0.12) << "board " << nivel;
    }
}

// The play button looks the board up among the first 100 scenes only.
TEST(ChallengeSelection, ABoardPastTheLookupLimitIsNotStarted) {
    TestGame game;
    menus::registerTypes(game.types);
    // The fillers are defined first and use up the first 100 places, which puts Desafio1 beyond
    // the reach of the lookup although the scene exists.
    for (int i = 0; i < 100; ++i) game.scene("relleno" + std::to_string(i));
    menus::defineChallengeSelection(game.scene("roomDesafio"));
    game.scene("Desafio1");
    game.start("roomDesafio");
    game.frames(21);
    game.tap(320, 815);
    EXPECT_EQ(game.rt->sceneName(), "roomDesafio");
    // The button does name the right board, so it is the lookup that keeps the scene from
    // changing.
    EXPECT_EQ(game.rt->first<menus::QbotonJugar>()->destino, "Desafio1");
}

}  // namespace
}  // namespace vorlen::testing
