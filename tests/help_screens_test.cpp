// The help screens: what the help screen tells a new player about stars and the next board,
// and the back key on the grenade and scimitar pages.

#include <gtest/gtest.h>

#include <string>

#include "menu_game.hpp"
#include "core/present/sound.hpp"
#include "menus/information_screens.hpp"
#include "platform/canvas.hpp"

namespace vorlen::testing {
namespace {

using platform::Key;

// The lines of the help screen's text block that speaks of stars, as drawn, joined by spaces.
std::string starRuleAsDrawn(const char* lang) {
    MenuGame game;
    game.language.setOverride(lang);
    game.start("roomAyuda");
    game.pastWipe();
    platform::RecordingCanvas canvas;
    game.rt->draw(canvas);
    std::string text;
    bool inBlock = false;
    for (const auto& e : canvas.entries) {
        if (e.kind != platform::RecordingCanvas::Entry::OutlinedText) continue;
        if (e.text.rfind("La mitad", 0) == 0 || e.text.rfind("Half the", 0) == 0) inBlock = true;
        if (e.text.rfind("Las jugadas", 0) == 0 || e.text.rfind("Big moves", 0) == 0) break;
        if (inBlock) text += (text.empty() ? "" : " ") + e.text;
    }
    return text;
}

// Half the target earns one star, and a starred board opens the next: one star is enough.
TEST(HelpScreen, OneStarOpensTheNextBoard) {
    EXPECT_EQ(starRuleAsDrawn("es"),
              "La mitad del objetivo da una estrella y abre el siguiente tablero; el objetivo "
              "entero, dos.");
    EXPECT_EQ(starRuleAsDrawn("en"),
              "Half the target earns a star and opens the next board; the whole target earns "
              "two.");
}

// The grenade and scimitar pages are reached from the help screen; the back key goes back
// there at once, wipe or not, and plays no cue.
TEST(HelpScreen, TheBackKeyOnThePiecePagesGoesBackToTheHelpScreen) {
    for (const char* escena : {"roomGranadas", "roomScimitar"}) {
        for (const bool pastWipe : {false, true}) {
            SCOPED_TRACE(std::string(escena) + (pastWipe ? " past the wipe" : " in the wipe"));
            MenuGame game;
            game.start(escena);
            if (pastWipe) game.pastWipe();
            game.soundOut.calls.clear();
            game.press(Key::Back);
            EXPECT_EQ(game.rt->sceneName(), "roomAyuda");
            EXPECT_FALSE(game.rt->ended());
            EXPECT_EQ(game.cues(core::kCueStart), 0);
        }
    }
}

// Elsewhere the help button leaves the back key alone: on the title it still ends the game
// (the competitions button's rule), and the other keys do nothing on the pages.
TEST(HelpScreen, TheHelpButtonTakesOnlyTheBackKeyAndOnlyOnThePiecePages) {
    {
        MenuGame game;
        game.start("Inicio");
        game.pastWipe();
        game.press(Key::Back);
        EXPECT_TRUE(game.rt->ended());
    }
    for (const Key key : {Key::Left, Key::Right, Key::Space}) {
        MenuGame game;
        game.start("roomGranadas");
        game.press(key);
        EXPECT_EQ(game.rt->sceneName(), "roomGranadas");
    }
}

}  // namespace
}  // namespace vorlen::testing
