// In English the menus show no Spanish: every text a menu screen, its pop-ups and its slips
// draw, with the notices a tap on an unavailable service shows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menu_game.hpp"
#include "menus/navigation.hpp"
#include "menus/popups.hpp"
#include "menus/player_name.hpp"
#include "menus/ranking.hpp"
#include "menus/sound_settings.hpp"
#include "menus/title_screen.hpp"
#include "menus/world_map.hpp"
#include "platform/canvas.hpp"

namespace vorlen::testing {
namespace {

std::vector<std::string> drawnTexts(MenuGame& game) {
    platform::RecordingCanvas canvas;
    game.rt->draw(canvas);
    std::vector<std::string> texts;
    for (const auto& e : canvas.entries)
        if ((e.kind == platform::RecordingCanvas::Entry::Text ||
             e.kind == platform::RecordingCanvas::Entry::OutlinedText) &&
            !e.text.empty())
            texts.push_back(e.text);
    return texts;
}

// What gives a text away as Spanish: its letters and its small words.
std::string spanishIn(const std::string& text) {
    // The keyboard's own key for the letter, the same in both languages.
    if (text == "ñ" || text == "Ñ") return {};
    for (const char* mark : {"á", "é", "í", "ó", "ú", "ñ", "Á", "É", "Í", "Ó", "Ú", "Ñ", "¡", "¿"})
        if (text.find(mark) != std::string::npos) return mark;
    // A key of the keyboard is a letter, not a word.
    if (text.size() == 1) return {};
    const std::string padded = " " + text + " ";
    for (const char* word : {" y ", " de ", " el ", " la ", " los ", " las ", " tu ", "Jugador",
                             "Nivel", "Cerrar", "Cancelar", "espacio", "Sonido", "Efectos",
                             "Tablero", "tablero", "gemas", "objetivo", "Puntos", "Récord", "disponible"})
        if (padded.find(word) != std::string::npos) return word;
    return {};
}

void expectEnglish(MenuGame& game, const std::string& where) {
    for (const std::string& text : drawnTexts(game)) {
        const std::string found = spanishIn(text);
        EXPECT_TRUE(found.empty()) << where << " draws \"" << text << "\" (" << found << ")";
    }
}

MenuGame& inEnglish(MenuGame& game) {
    game.language.setOverride("en");
    // The name the services give stands as it is in any language.
    game.services.signInName = "Ana";
    return game;
}

TEST(EnglishTexts, EveryMenuScreen) {
    for (const char* escena : {"Inicio", "Creditos", "roomAyuda", "roomGranadas", "roomScimitar",
                               "roomPrueba", "RoomCompeticion", "roomDesafio", "RoomPuntos",
                               "mapaMundi1"}) {
        for (const bool signedIn : {false, true}) {
            MenuGame game;
            inEnglish(game).services.isSignedIn = signedIn;
            game.start(escena);
            game.pastWipe();
            expectEnglish(game, std::string(escena) + (signedIn ? " signed in" : ""));
        }
    }
}

TEST(EnglishTexts, PopUpsAndSlips) {
    {
        MenuGame game;
        inEnglish(game).start("Inicio");
        game.pastWipe();
        game.tapOn(game.only<menus::QbotonAjustes>());
        game.frames(10);
        expectEnglish(game, "the sound settings");
    }
    {
        MenuGame game;
        inEnglish(game).services.isSignedIn = true;
        game.start("RoomPuntos");
        game.pastWipe();
        menus::openNameChoice(*game.rt);
        game.frames(10);
        expectEnglish(game, "the name pop-up");
    }
    // The slips that answer OK: accepted, refused, unavailable, and nothing typed.
    struct Slip {
        const char* what;
        const char* name;
        const char* refusal;
        bool available;
    };
    for (const Slip& c : {Slip{"saved", "Ana", "", true}, Slip{"refused", "Ana", "the name is empty", true},
                          Slip{"unavailable", "Ana", "", false}, Slip{"empty", "", "", true}}) {
        MenuGame game;
        inEnglish(game).services.isSignedIn = true;
        game.services.signInName = c.name;
        game.services.renameRefusal = c.refusal;
        game.start("RoomPuntos");
        game.pastWipe();
        menus::openNameChoice(*game.rt);
        game.frames(2);
        game.services.isAvailable = c.available;
        for (const menus::NameKey& k : menus::nameKeys())
            if (k.kind == menus::NameKey::Ok) game.tap((k.left + k.right) / 2, (k.top + k.bottom) / 2);
        game.frames(4);
        ASSERT_TRUE(game.rt->exists<menus::QavisoNombre>()) << c.what;
        expectEnglish(game, std::string("the name slip, ") + c.what);
    }
    {
        MenuGame game;
        inEnglish(game).services.isAvailable = false;
        game.start("Inicio");
        game.pastWipe();
        game.tapOn(game.only<menus::Qvotanos>());
        game.frame();
        ASSERT_TRUE(game.rt->exists<menus::QavisoNoDisponible>());
        expectEnglish(game, "the notice");
    }
    {
        MenuGame game;
        inEnglish(game).start("RoomCompeticion");
        game.pastWipe();
        ASSERT_TRUE(menus::openCompetitionPopup(*game.rt, 3, 5, 6, 48250));
        game.frames(20);
        expectEnglish(game, "the competition pop-up");
    }
}

// The detector itself: it finds what it is meant to and passes plain English.
TEST(EnglishTexts, TheDetectorTellsSpanishFromEnglish) {
    EXPECT_EQ(spanishIn("Cómo se juega"), "ó");
    EXPECT_EQ(spanishIn("Nivel 3"), "Nivel");
    EXPECT_EQ(spanishIn("Jugador"), "Jugador");
    EXPECT_EQ(spanishIn("Player"), "");
    EXPECT_EQ(spanishIn("Half the target earns a star"), "");
    EXPECT_EQ(spanishIn("ñ"), "");
}

}  // namespace
}  // namespace vorlen::testing
