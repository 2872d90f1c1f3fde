// The player's display name: the cleaning of what is typed, and the name pop-up of the real
// menu scenes driven by input scripts that tap its on-screen keys, read back through dumps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_game.hpp"
#include "name_taps.hpp"
#include "menus/navigation.hpp"
#include "menus/player_name.hpp"
#include "menus/ranking.hpp"
#include "platform/dump.hpp"
#include "platform/game_services.hpp"
#include "platform/input.hpp"

namespace vorlen::testing {
namespace {

// Each row is checked twice: for the exact text kept, and for the length bound on whatever comes
// out. The rows run from ordinary names through control and invisible characters to malformed
// UTF-8, then to the bound and to input that leaves nothing.
TEST(PlayerName, IsCleanedOnTheWayIn) {
    struct Case {
        std::string typed;
        std::string kept;
        const char* why;
    };
    // The letters a to t are 20 bytes and 20 characters, so the bound rows can add to it: with "u"
    // behind it the 21st character is dropped, and with three spaces in front nothing is lost,
    // because the trim comes before the count.
    const std::string twenty = "abcdefghijklmnopqrst";
    // Some literals are split after an escape because a hex escape takes in every hex digit that
    // follows it: without the split, \xae and the "a" of "anA" would be read as one number too big
    // for a char. In the row that ends in " tu" the cut at 20 leaves 19 letters and a space, so
    // the ends must be trimmed after the cut as well.
    const Case cases[] = {
        {"Ana", "Ana", "a plain name"},
        {"  Ana  ", "Ana", "spaces at the ends go"},
        {"Ana  Bea", "Ana  Bea", "spaces inside stay"},
        {"Ñandú", "Ñandú", "Spanish letters are characters like any"},
        {"Ana\x01", "Ana", "C0 control"},
        {"A\nn\ta\r", "Ana", "line breaks and tabs"},
        {"Ana\x7f", "Ana", "DEL"},
        {"Ana\xc2\x85", "Ana", "C1 control"},
        {"\xe2\x80\xae" "anA", "anA", "a mark that turns text around"},
        {"An\xe2\x80\x8b" "a", "Ana", "an invisible space"},
        {"Ana\xff", "Ana", "a byte that starts nothing"},
        {"\xc0\xaf" "Ana", "Ana", "an overlong form"},
        {"\xed\xa0\x80" "Ana", "Ana", "a surrogate"},
        {"\xf4\x90\x80\x80" "Ana", "Ana", "past U+10FFFF"},
        {"Ana\xc3", "Ana", "a sequence cut short"},
        {"\xc3(Ana", "(Ana", "a lead byte without its continuation"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "a four-byte character"},
        {twenty, twenty, "exactly the bound"},
        {twenty + "u", twenty, "one past the bound is cut"},
        {"ñññññññññññññññññññññ", "ññññññññññññññññññññ", "the bound counts characters, not bytes"},
        {"abcdefghijklmnopqrs tu", "abcdefghijklmnopqrs", "a cut that ends on a space loses it"},
        {"   " + twenty + "xyz", twenty, "leading spaces do not count"},
        {"", "", "empty"},
        {"   ", "", "only spaces"},
        {"\x01\x02", "", "only controls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(platform::cleanPlayerName(c.typed), c.kept);
        // Counted in characters, since twenty ñ take 40 bytes and the string's own size would
        // break the bound.
        EXPECT_LE(platform::nameCharacters(platform::cleanPlayerName(c.typed)).size(),
                  platform::kPlayerNameMaxChars);
    }
}

// The fields of the first object of `type` in a dump, as JSON text ("" when there is none).
std::string dumpedFields(const std::string& dump, const std::string& type) {
    // A plain text search, not a JSON parse. The closing quote is part of the pattern, so a type
    // whose name merely begins the same way does not match.
    const size_t at = dump.find("\"type\":\"" + type + "\"");
    if (at == std::string::npos) return "";
    const size_t from = dump.find("\"fields\":{", at);
    // The text ends at the first closing brace, which it includes, so this suits flat fields whose
    // values hold no brace. With an empty result every search for a field fails, and a missing
    // object shows up as a failed expectation.
    return dump.substr(from, dump.find('}', from) - from + 1);
}

// Name and quoted value together make the search match a whole value: looking for "Ana" does not
// find a field that holds "Ana Be".
std::string field(const char* name, const std::string& text) {
    return std::string("\"") + name + "\":" + platform::jsonString(text);
}

// The ranking screen of the real game, signed in to scripted services, its wipe over.
struct NameGame : MenuGame {
    // The services are set before the scene starts because the screen looks at them to decide
    // whether the pop-up opens by itself. With `chosen` it stays closed; otherwise it is open once
    // the constructor returns. The calls are emptied last, so that a test can take the first
    // recorded call as its own.
    explicit NameGame(bool chosen = false) {
        services.isSignedIn = true;
        services.answerDelayFrames = 2;
        if (chosen) services.chosenName = "Bea";
        start("RoomPuntos");
        pastWipe();
        frames(2);
        services.calls.clear();  // the screen's own posts and load
    }

    // The first tap is set for the frame after the current one, so build the script right before
    // playing it, with no frames run in between.
    std::string tapsOn(const std::vector<std::string>& labels) {
        return tapsOnNameKeys(rt->frameNumber() + 1, labels);
    }

    // Plays a script to its end and a few frames more; the dump of the last frame.
    std::string play(const std::string& script) {
        std::vector<platform::InputEvent> events;
        std::string error;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // returns a string.
        EXPECT_TRUE(platform::parseInputScript(script, "taps", events, error)) << error;
        // The last event gives the end of the script, so its lines must be in frame order. An
        // empty script still runs four frames.
        const long last = events.empty() ? rt->frameNumber() : events.back().frame;
        while (rt->frameNumber() < last + 4) frame(events);
        return platform::dumpState(*rt);
    }

    std::vector<std::string> times(int n, const std::string& label) {
        return std::vector<std::string>(static_cast<size_t>(n), label);
    }
    // 25 is more than the 20 characters a name can hold, so the field ends up empty whatever name
    // it started with. The surplus taps fall on an empty field and change nothing.
    std::vector<std::string> deleteAll() { return times(25, "DEL"); }
};

TEST(NamePopup, OpensByItselfOnlyWhileSignedInWithoutAChosenName) {
    struct Case {
        bool available, signedIn, chosen;
        bool opens;
    };
    // The first row meets all three conditions and each of the others breaks just one. The third
    // also shows that the buttons follow the sign-in alone: without services the pop-up stays
    // away, yet the name button is there.
    const Case cases[] = {
        {true, true, false, true},
        {true, true, true, false},
        {false, true, false, false},
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.available) + std::to_string(c.signedIn) + std::to_string(c.chosen));
        // A bare MenuGame, since NameGame always signs in.
        MenuGame game;
        game.services.isAvailable = c.available;
        game.services.isSignedIn = c.signedIn;
        if (c.chosen) game.services.chosenName = "Bea";
        game.start("RoomPuntos");
        game.pastWipe();
        game.frames(2);
        EXPECT_EQ(game.rt->exists<menus::QmenuNombre>(), c.opens);
        EXPECT_EQ(game.rt->exists<menus::QbotonNombre>(), c.signedIn)
            << "the name button stands where the sign-in button would";
        EXPECT_EQ(game.rt->exists<menus::QplayServices>(), !c.signedIn);
    }
}

TEST(NamePopup, OpensOnceAScene) {
    NameGame game;
    ASSERT_TRUE(game.rt->exists<menus::QmenuNombre>());
    game.play(game.tapsOn({"CANCEL"}));
    // Still signed in and without a chosen name, the game keeps meeting the conditions for opening
    // during these 30 frames, so a check that did not remember having opened would bring the
    // pop-up back.
    game.frames(30);
    EXPECT_FALSE(game.rt->exists<menus::QmenuNombre>()) << "a cancelled pop-up stays closed";
    EXPECT_EQ(game.rt->sceneName(), "RoomPuntos");
}

// The open pop-up is the game's one text field: while it stands, the keyboard types into it
// and the window's key shortcuts rest; once cancelled, or with the scene left, they act again.
TEST(NamePopup, TakesTheKeyboardsTypingWhileOpen) {
    NameGame game;
    ASSERT_TRUE(game.rt->exists<menus::QmenuNombre>());
    EXPECT_TRUE(game.rt->takesTyping());
    game.play(game.tapsOn({"CANCEL"}));
    EXPECT_FALSE(game.rt->takesTyping());

    // A second game leaves the scene with the pop-up still open, so giving the keyboard back
    // cannot depend on code that runs when the pop-up is removed.
    NameGame left;
    ASSERT_TRUE(left.rt->takesTyping());
    left.rt->gotoScene("Inicio");
    left.frames(1);
    EXPECT_FALSE(left.rt->takesTyping()) << "leaving a scene runs no removal, and still";
}

TEST(NamePopup, TheNameButtonOpensItAgain) {
    NameGame game(true);
    EXPECT_FALSE(game.rt->exists<menus::QmenuNombre>());
    game.tap(menus::kNameButtonX, menus::kNameButtonY + menus::kNameButtonHeight / 2);
    ASSERT_TRUE(game.rt->exists<menus::QmenuNombre>());
    EXPECT_EQ(game.only<menus::QmenuNombre>().nombre(), "Bea") << "it starts with the name shown";
}

// As on a phone: a fresh name starts with a capital, and shift makes the next letter one.
TEST(NamePopup, TypesDeletesAndStartsWithACapital) {
    NameGame game;
    std::vector<std::string> taps = game.deleteAll();
    // A is a capital because the field is empty, N and A are small, and SHIFT raises only the B.
    // The two DEL at the end take the Ñ and the 7, leaving "Ana Be"; deleting byte by byte would
    // spend both on the two-byte Ñ and leave the 7.
    for (const char* k : {"A", "N", "A", "SPACE", "SHIFT", "B", "E", "SHIFT", "7", "Ñ", "DEL", "DEL"})
        taps.push_back(k);
    const std::string dump = game.play(game.tapsOn(taps));
    const std::string fields = dumpedFields(dump, "QmenuNombre");
    EXPECT_NE(fields.find(field("nombre", "Ana Be")), std::string::npos) << fields;
    EXPECT_NE(fields.find("\"enviando\":0"), std::string::npos) << fields;
    EXPECT_TRUE(game.services.calls.empty()) << "nothing is sent before OK";
}

// A desktop's keyboard types as the window gives it: text, "\b" for the key that deletes
// (which is the back key too) and "\r" for Enter.
TEST(NamePopup, TheDesktopKeyboardTypesDeletesAndSends) {
    NameGame game;
    const long f = game.rt->frameNumber() + 1;
    std::string deletes;
    for (int i = 0; i < 10; ++i) deletes += "%08";
    // The first line empties the field. The second types "Ana Bea" with a control, a stray byte
    // and a direction mark that must all be dropped. The backspace then makes it "Ana Be", and the
    // back key in that same frame must neither close the pop-up nor delete a second letter.
    const std::string script = std::to_string(f) + " text " + deletes + "\n" +
                               std::to_string(f + 1) + " text Ana%01%FF%20Bea%E2%80%AE\n" +
                               std::to_string(f + 3) + " text %08\n" +
                               std::to_string(f + 3) + " key back\n";
    const std::string fields = dumpedFields(game.play(script), "QmenuNombre");
    EXPECT_NE(fields.find(field("nombre", "Ana Be")), std::string::npos) << fields;
    EXPECT_TRUE(game.services.calls.empty());
    game.play(std::to_string(game.rt->frameNumber() + 1) + " text %0D\n");
    // Fatal, because the next line reads the first call and there must be one.
    ASSERT_FALSE(game.services.calls.empty());
    EXPECT_EQ(game.services.calls.front(), "rename Ana Be");
}

TEST(NamePopup, StopsAtTheLengthBound) {
    NameGame game;
    std::vector<std::string> taps = game.deleteAll();
    // 25 taps against a bound of 20, so the last five are refused. Half of the characters take two
    // bytes, and a bound on bytes would stop the name too early.
    for (int i = 0; i < 25; ++i) taps.push_back(i % 2 ? "0" : "Ñ");
    const std::string fields = dumpedFields(game.play(game.tapsOn(taps)), "QmenuNombre");
    std::string twenty = "Ñ0";
    // Only the first Ñ is a capital, so the expected name goes on with small ones: "Ñ0ñ0" and so
    // on up to 20 characters.
    for (int i = 2; i < 20; ++i) twenty += i % 2 ? "0" : "ñ";
    EXPECT_NE(fields.find(field("nombre", twenty)), std::string::npos) << fields;
    EXPECT_NE(fields.find(field("aviso", "limite")), std::string::npos) << fields;
    const std::string after = dumpedFields(game.play(game.tapsOn({"DEL"})), "QmenuNombre");
    EXPECT_NE(after.find(field("aviso", "")), std::string::npos) << "room again, no notice";
}

TEST(NamePopup, AnEmptyNameIsRefusedWithASlip) {
    for (bool spaces : {false, true}) {
        SCOPED_TRACE(spaces ? "only spaces" : "nothing");
        NameGame game;
        std::vector<std::string> taps = game.deleteAll();
        // Two spaces do fill the field, so this round shows that emptiness is judged on the
        // cleaned name.
        if (spaces) taps.insert(taps.end(), {"SPACE", "SPACE"});
        taps.push_back("OK");
        const std::string dump = game.play(game.tapsOn(taps));
        EXPECT_NE(dumpedFields(dump, "QavisoNombre").find(field("titulo", "Falta el nombre")),
                  std::string::npos);
        EXPECT_TRUE(game.rt->exists<menus::QmenuNombre>()) << "the player may type on";
        EXPECT_TRUE(game.services.calls.empty());
        EXPECT_EQ(game.cues(14), 1);
    }
}

TEST(NamePopup, OkSendsTheNameAndTheSlipTellsTheAnswer) {
    NameGame game;
    std::vector<std::string> taps = game.deleteAll();
    // The leading space must not use up the capital: the R after it is still typed large, and "
    // Rosa " goes out as "Rosa".
    taps.insert(taps.end(), {"SPACE", "R", "O", "S", "A", "SPACE", "OK"});
    game.play(game.tapsOn(taps));
    // The scripted services answer two frames after a call; these frames leave time for the
    // answer, the slip and the reload.
    game.frames(3);
    EXPECT_EQ(game.services.calls.front(), "rename Rosa") << "sent without its spaces";
    EXPECT_EQ(game.services.calls.back(), "load vorlen_challenge 1 50")
        << "the ranking screen loads its leaderboard again";
    EXPECT_FALSE(game.rt->exists<menus::QmenuNombre>());
    const std::string dump = platform::dumpState(*game.rt);
    EXPECT_NE(dumpedFields(dump, "QavisoNombre").find(field("titulo", "Nombre guardado")),
              std::string::npos);
    EXPECT_NE(dumpedFields(dump, "QbotonNombre").find(field("nombre", "Rosa")), std::string::npos);
    game.frames(30);
    EXPECT_FALSE(game.rt->exists<menus::QmenuNombre>()) << "a chosen name is not asked again";
}

TEST(NamePopup, ARefusalOrMissingServicesKeepsThePopupOpen) {
    struct Case {
        const char* lang;
        bool available;
        const char* refusal;
        const char* titulo;
        const char* detalle;
    };
    const Case cases[] = {
        {"es", true, "the name holds a control character", "Nombre rechazado",
         "el nombre lleva un carácter de control"},
        {"en", true, "the name holds a control character", "Name refused",
         "the name holds a control character"},
        {"es", true, "the name is longer than 20 characters", "Nombre rechazado",
         "el nombre pasa de 20 caracteres"},
        {"es", false, "", "Servicios no disponibles", "Inténtalo más tarde"},
        {"en", false, "", "Services unavailable", "Try again later"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.titulo);
        NameGame game;
        // Language, refusal and availability change only after the pop-up has opened. Without
        // services from the start it would not have opened by itself, and there would be no OK to
        // tap.
        game.language.setOverride(c.lang);
        game.services.renameRefusal = c.refusal;
        game.services.isAvailable = c.available;
        // The X makes sure that the name is not empty, which would be refused before the services
        // are asked.
        game.play(game.tapsOn({"X", "OK"}));
        game.frames(3);
        const std::string slip = dumpedFields(platform::dumpState(*game.rt), "QavisoNombre");
        EXPECT_NE(slip.find(field("titulo", c.titulo)), std::string::npos) << slip;
        EXPECT_NE(slip.find(field("detalle", c.detalle)), std::string::npos) << slip;
        ASSERT_TRUE(game.rt->exists<menus::QmenuNombre>());
        // The sending mark must be down again, so that the player can correct the name and send it
        // once more.
        EXPECT_FALSE(game.only<menus::QmenuNombre>().enviando);
        EXPECT_FALSE(game.services.nameChosen());
    }
}

TEST(NamePopup, TheBackKeyClosesItAndStaysOnTheScreen) {
    NameGame game;
    ASSERT_TRUE(game.rt->exists<menus::QmenuNombre>());
    // One press spans two frames, down and up, and must count once: if it reached the screen too,
    // the scene would already be changing.
    game.press(platform::Key::Back);
    game.frames(2);
    EXPECT_FALSE(game.rt->exists<menus::QmenuNombre>());
    EXPECT_EQ(game.rt->sceneName(), "RoomPuntos");
    game.press(platform::Key::Back);
    game.frames(2);
    EXPECT_EQ(game.rt->sceneName(), "Inicio") << "closed, the back key is the screen's again";
}

TEST(NamePopup, TheMenuBehindWaits) {
    // With a chosen name the pop-up is opened by hand, so the wait is shown for that way in as
    // well.
    NameGame game(true);
    game.tap(menus::kNameButtonX, menus::kNameButtonY + menus::kNameButtonHeight / 2);
    ASSERT_TRUE(game.rt->exists<menus::QmenuNombre>());
    // The MENU button stays in sight below the pop-up.
    game.tapOn(game.only<menus::QvolverMenu>());
    game.frames(2);
    EXPECT_EQ(game.rt->sceneName(), "RoomPuntos");
}

TEST(NamePopup, OpensAsTheFirstSignInGoesThrough) {
    for (const char* scene : {"Inicio", "RoomPuntos"}) {
        SCOPED_TRACE(scene);
        // Not signed in and with no name chosen, which the sign-in button confirms before it is
        // tapped.
        MenuGame game;
        game.start(scene);
        game.pastWipe();
        ASSERT_TRUE(game.rt->exists<menus::QplayServices>());
        game.services.calls.clear();
        game.tapOn(game.only<menus::QplayServices>());
        EXPECT_EQ(game.services.calls, (std::vector<std::string>{"signin"}));
        // The sign-in's success is set by hand, after the tap has asked for it exactly once. The
        // scene must notice the change while it is running, not just when it starts.
        game.services.isSignedIn = true;
        game.frames(2);
        EXPECT_FALSE(game.rt->exists<menus::QplayServices>());
        EXPECT_TRUE(game.rt->exists<menus::QmenuNombre>());
        EXPECT_EQ(game.rt->exists<menus::QbotonNombre>(), std::string(scene) == "RoomPuntos")
            << "on the ranking screen the name button takes the sign-in button's place";
    }
}

}  // namespace
}  // namespace vorlen::testing
