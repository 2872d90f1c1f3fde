// The booster menu over a board: its slide-in and slide-out, the grow-in of its buttons, the
// selection, the purchase with the player's coins, the coins written back to the save file,
// the pause it holds and the back key it blocks.

#include "match/boosters.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board_game.hpp"
#include "core/gema.hpp"
#include "match/hud.hpp"
#include "match/panel_puntos.hpp"
#include "platform/canvas.hpp"
#include "platform/ini_file.hpp"
#include "platform/sprites.hpp"
#include "progress/save_file.hpp"

namespace vorlen::testing {
namespace {

using match::QBoosters;
using platform::RecordingCanvas;
using Entry = RecordingCanvas::Entry;

// Used in two opposite roles: the outline of the description, whose letters are black, and the
// letters of the coin count, whose outline is black. Tests tell the two texts apart by the main
// colour.
constexpr platform::Colour kYellow{255, 255, 0};

// Stand-ins with the tutorials' names: the menu knows the tutorials only by name.
class Qtutorial1 final : public platform::Object {
    VORLEN_OBJECT(Qtutorial1, platform::Object)
};
// Not final, unlike Qtutorial1, because the type below derives from it to show that a derived
// tutorial also counts as one.
class Qtutorial2 : public platform::Object {
    VORLEN_OBJECT(Qtutorial2, platform::Object)
};
class TutorialDeUnaPagina final : public Qtutorial2 {
    VORLEN_OBJECT(TutorialDeUnaPagina, Qtutorial2)
};

// A two-column board under the points panel, which opens the menu as the board is built.
const std::string kMenuBoard = R"(objects
  QparametrosIniciales 0 0
  QpanelPuntos 16 12
cells 0 192
  oo
  oo
  ##
)";

// Drives the menu from outside: taps go through the input path, and results are read from the
// shared state, the live objects, the recorded sounds and drawing, and the save file. The usual
// order is board(), then arrive() or open(), then select(), a tap on buy or pass, and leave().
// coinsInFile() shows a purchase only after the coin count has been removed, so most purchase
// tests call leave() first.
struct BoostersGame : BoardGame {
    BoostersGame() {
        // The scene in which the back key test ends once the menu has gone.
        scene("mapaMundi1");
        state.sonidoFX = 1;
    }

    // The coins are written before the board loads because the count takes its number from the
    // file as the menu makes its parts; a change made later does not alter the number shown. The
    // default of 0 writes an explicit zero, which differs from a file without the entry.
    platform::Runtime& board(double coins = 0, const std::string& name = "Prueba") {
        setCoins(coins);
        return load(kMenuBoard, name);
    }

    QBoosters* menu() const { return rt->first<QBoosters>(); }
    template <class T>
    T* part() const {
        return rt->first<T>();
    }

    // Until the menu has come to rest and made its parts.
    void arrive() {
        // The slide takes 12 frames, so 20 leaves a margin, and the bound makes a menu that fails
        // to arrive end in the assertion below instead of looping for ever.
        for (int i = 0; i < 20 && !rt->exists<match::QboostBuy>(); ++i) step();
        // A fatal assertion inside a helper returns from the helper only; the calling test carries
        // on with its next line.
        ASSERT_TRUE(rt->exists<match::QboostBuy>());
    }
    // Until the buttons have grown to full size.
    void open() {
        arrive();
        // Buttons start at a tenth of their size and gain a tenth a frame: 0.1 + 9 x 0.1 = 1.
        steps(9);
    }
    // Taps the middle of an object's picture.
    void tapOn(const platform::Object& o) {
        // The box is asked for at the moment of the tap, so the helper also hits buttons that are
        // still growing or already sliding away.
        platform::Box b;
        ASSERT_TRUE(o.box(b));
        tapAt((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
    template <class T>
    void tapPart() {
        // Looked up afresh for each tap, since a part that has left the screen no longer exists
        // and a kept pointer would dangle.
        T* p = part<T>();
        ASSERT_NE(p, nullptr);
        tapOn(*p);
    }
    // Taps booster button 0 to 4.
    void select(int boton) {
        // The argument counts from 0 and numero() from 1, so select(2) taps the button whose
        // numero() is 3, and BoosterActivo then becomes 3.
        for (const auto* b : rt->all<match::BoosterButton>())
            if (b->numero() == boton + 1) return tapOn(*b);
        // Reached only when no button matched. The failure is not fatal, so the test goes on
        // without a selection.
        ADD_FAILURE() << "no booster button " << boton;
    }
    // Until the menu and every part of it have gone (at most `limit` frames).
    int leave(int limit = 40) {
        // Returns the frames stepped. Running into the limit is not reported as a failure here; a
        // test that depends on the parts being gone checks anyPart() itself.
        int n = 0;
        while (n < limit && anyPart()) {
            step();
            ++n;
        }
        return n;
    }
    // Asks for the common base type, which the menu itself shares with its parts, so this turns
    // false only when the last of them has gone.
    bool anyPart() const { return rt->exists<match::BoosterMenuPart>(); }

    // Opens and closes the save file around the one write, so that it can be called between frames
    // while the board is running.
    void setCoins(double n) {
        saves.open(progress::kSaveFile);
        saves.writeReal(progress::Coins::kSection, progress::Coins::kCantidad, n);
        saves.close();
    }
    // A missing entry reads as 0, so a result of 0 does not tell an empty purse from a file that
    // has no coins written.
    double coinsInFile() {
        saves.open(progress::kSaveFile);
        const double n = saves.readReal(progress::Coins::kSection, progress::Coins::kCantidad, 0);
        saves.close();
        return n;
    }
    // What a coin on the board does when it is collected.
    void collectCoin() { setCoins(coinsInFile() + 1); }

    void pressBack() {
        // Input is stamped with the frame that will consume it: the press with the next one, f,
        // and the release with the one after. One call therefore advances the game by two frames,
        // which matters where frames are counted.
        const long f = rt->frameNumber() + 1;
        frame({{f, platform::InputEvent::KeyDown, 0, 0, 0, platform::Key::Back}});
        frame({{f + 1, platform::InputEvent::KeyUp, 0, 0, 0, platform::Key::Back}});
    }

    std::vector<Entry> drawn() {
        RecordingCanvas canvas;
        rt->draw(canvas);
        return canvas.entries;
    }
    // `from` is the number of calls noted before the action under test. Taking it after open()
    // keeps the arrival cue and the selection sounds out of the comparison.
    std::vector<std::string> soundsSince(size_t from) const {
        return {soundOut.calls.begin() + static_cast<long>(from), soundOut.calls.end()};
    }
};

// Pictures -------------------------------------------------------------------------------------

TEST(BoostersArt, EveryPictureOfTheMenuIsInTheCatalogueWithItsFrames) {
    TestGame game;
    // The frame counts carry meaning for the tests below: five booster buttons each show a frame
    // of their own, and the two-frame pictures hold Spanish in frame 0 and the other languages in
    // frame 1.
    struct Case {
        const char* name;
        int frames;
    };
    for (const Case& c : std::vector<Case>{{"Qspr_menuBoosters", 2},
                                           {"Qspr_botonBoost", 5},
                                           {"Qspr_boostPass", 2},
                                           {"Qspr_boostBuy", 2},
                                           {"Qspr_cantidadCoins", 1}}) {
        const int index = game.sprites.find(c.name);
        // Fatal, because a negative index means the name was not found and must not be passed to
        // at().
        ASSERT_GE(index, 0) << c.name;
        EXPECT_EQ(game.sprites.at(index).frames, c.frames) << c.name;
    }
}

// Arriving -------------------------------------------------------------------------------------

TEST(BoostersMenu, TheBoardOpensWithTheMenuJustAboveTheViewPausedAndWithACue) {
    BoostersGame game;
    game.state.quitarMenu = 1;  // left over from the last board
    // A board whose settings row releases the pause: the menu sets it again.
    auto& rt = game.board(0, "Nivel9");
    QBoosters* menu = game.menu();
    ASSERT_NE(menu, nullptr);
    const double height = game.sprites.at(game.sprites.find("Qspr_menuBoosters")).height;
    EXPECT_EQ(menu->x, 0);
    // Exactly one picture height above the top edge, so the lower edge touches the view without
    // showing. The slide test below implies a height of 668.
    EXPECT_EQ(menu->y, -height);
    EXPECT_EQ(menu->yDestino, 100);
    EXPECT_EQ(menu->finMovimiento, 0);
    EXPECT_EQ(game.state.quitarMenu, 0);
    EXPECT_EQ(game.state.pausa, 1);
    EXPECT_EQ(game.cues(3), 1);
    EXPECT_FALSE(rt.exists<match::QboostBuy>());
    // Made by the points panel before the selection counter.
    const auto objects = rt.objectsInOrder();
    // Gives the position of a type in the object list. All three searches run over the same
    // vector, so comparing the iterators compares the order of the objects. The std::string makes
    // it a comparison of text, not of pointers.
    const auto at = [&](const char* name) {
        return std::find_if(objects.begin(), objects.end(), [&](const platform::Object* o) {
            return o->type().name == std::string(name);
        });
    };
    EXPECT_LT(at("QpanelPuntos"), at("QBoosters"));
    EXPECT_LT(at("QBoosters"), at("QcontadorSeleccion"));
}

TEST(BoostersMenu, ShowsTheImageOfTheLanguage) {
    // French stands for a language without an image of its own: it gets frame 1, as English does.
    for (const auto& [code, frame] :
         std::vector<std::pair<std::string, int>>{{"es", 0}, {"en", 1}, {"fr", 1}}) {
        BoostersGame game;
        // Set before the board is loaded, because the menu is made during loading and its frame is
        // expected to suit the language from the start.
        game.language.setOverride(code);
        game.board();
        game.arrive();
        const std::vector<const platform::Object*> pictures{
            game.menu(), game.part<match::QboostPass>(), game.part<match::QboostBuy>()};
        for (const platform::Object* o : pictures) {
            EXPECT_EQ(o->frame, frame) << code << " " << o->type().name;
            // With a frame speed of 0 the picture stays on its language; any other speed would run
            // through both images.
            EXPECT_EQ(o->frameSpeed, 0) << code << " " << o->type().name;
        }
    }
}

TEST(BoostersMenu, SlidesDown64PxAFrameAndMakesItsPartsTheFrameItComesToRest) {
    BoostersGame game;
    auto& rt = game.board();
    const double start = game.menu()->y;
    int frames = 0;
    while (game.menu()->y < 100) {
        // Until the slide ends the menu is the only part there is, so there is nothing to tap
        // while it moves.
        EXPECT_EQ(rt.count<match::BoosterMenuPart>(), 1);
        game.step();
        ++frames;
        EXPECT_EQ(game.menu()->y, start + 64 * frames);
    }
    // The picture's height makes the slide end exactly at its resting top.
    EXPECT_EQ(game.menu()->y, 100);
    // From -668 to 100 is 768 px, and 768 / 64 = 12. A picture of another height would change the
    // frame count, or make the slide miss 100 and break the exact comparisons here.
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(game.menu()->finMovimiento, 1);
    EXPECT_EQ(rt.count<match::BoosterMenuPart>(), 10);  // the menu and its nine parts
    // Resting: nothing moves and no second set of parts is made.
    game.steps(20);
    EXPECT_EQ(game.menu()->y, 100);
    EXPECT_EQ(rt.count<match::BoosterMenuPart>(), 10);
}

TEST(BoostersMenu, PlacesItsPartsFromItsRestingPosition) {
    BoostersGame game;
    auto& rt = game.board();
    game.arrive();
    struct Case {
        const char* type;
        double x, y;
    };
    // The menu's resting position. Parts are placed relative to it, so the first button belongs at
    // 0 + 100, 100 + 210 = 310.
    const double x = 0, y = 100;
    for (const Case& c : std::vector<Case>{{"QbotonBoost0", x + 100, y + 210},
                                           {"QbotonBoost1", x + 210, y + 210},
                                           {"QbotonBoost2", x + 320, y + 210},
                                           {"QbotonBoost3", x + 430, y + 210},
                                           {"QbotonBoost4", x + 540, y + 210},
                                           {"QtextoBoost", x, y + 128},
                                           {"QboostPass", x + 50, y + 500},
                                           {"QboostBuy", x + 350, y + 500},
                                           {"QcantidadCoins", x + 270, y + 400}}) {
        // Counting the matches catches both a part that was not made and one that was made twice;
        // comparing positions alone would pass in either case.
        int found = 0;
        for (const platform::Object* o : rt.objectsInOrder()) {
            if (o->type().name != std::string(c.type)) continue;
            ++found;
            EXPECT_EQ(o->x, c.x) << c.type;
            EXPECT_EQ(o->y, c.y) << c.type;
        }
        EXPECT_EQ(found, 1) << c.type;
    }
}

TEST(BoostersMenu, ButtonsGrowFromATenthToFullSizeInNineFramesAndStay) {
    BoostersGame game;
    auto& rt = game.board();
    game.arrive();
    // The pointers are kept across steps, which works because nothing leaves while quitarMenu is
    // 0. The description and the coin count are not of this type and do not grow.
    const auto buttons = rt.all<match::BoosterMenuButton>();
    ASSERT_EQ(buttons.size(), 7u);  // five boosters, pass and buy
    for (int k = 0; k <= 12; ++k) {
        // k is the number of frames since the buttons were made: 0.1 at k = 0, 0.9 at k = 8 and 1
        // from k = 9. Going on to 12 shows that growth stops there. The tolerance absorbs the
        // rounding of repeated additions of 0.1.
        const double expected = k < 9 ? 0.1 + 0.1 * k : 1.0;
        for (const auto* b : buttons) {
            EXPECT_NEAR(b->scaleX, expected, 1e-9) << b->type().name << " after " << k;
            EXPECT_NEAR(b->scaleY, expected, 1e-9) << b->type().name << " after " << k;
        }
        game.step();
    }
}

TEST(BoostersMenu, BoosterButtonsStartDimWithTheirFrameAndNothingSelected) {
    BoostersGame game;
    // Without a reset, the fourth booster would count as selected on a board where no button is
    // lit.
    game.state.BoosterActivo = 4;  // left over from the last board
    auto& rt = game.board();
    game.arrive();
    const auto buttons = rt.all<match::BoosterButton>();
    ASSERT_EQ(buttons.size(), 5u);
    for (const auto* b : buttons) {
        // The frame is what tells the five buttons apart, as they share one picture: numero() 1
        // shows frame 0 and numero() 5 shows frame 4.
        EXPECT_EQ(b->frame, b->numero() - 1) << b->type().name;
        EXPECT_EQ(b->frameSpeed, 0) << b->type().name;
        EXPECT_EQ(b->opacity, 0.5) << b->type().name;
    }
    EXPECT_EQ(game.state.BoosterActivo, 0);
}

// Selection ------------------------------------------------------------------------------------

TEST(BoostersSelection, ATapLightsThatButtonOnlyAndSelectsItsBooster) {
    BoostersGame game;
    auto& rt = game.board();
    game.open();
    // Each button is tapped once, in mixed order, so every tap after the first must also dim a
    // button that was lit, whether it lies to the left or to the right.
    for (int boton : {2, 0, 4, 3, 1}) {
        game.select(boton);
        EXPECT_EQ(game.state.BoosterActivo, boton + 1);
        for (const auto* b : rt.all<match::BoosterButton>())
            EXPECT_EQ(b->opacity, b->numero() == boton + 1 ? 1.0 : 0.5) << b->type().name;
    }
    // Choosing alone must not close the menu; only buy and pass set quitarMenu.
    EXPECT_EQ(game.state.quitarMenu, 0);
}

TEST(BoostersSelection, ButtonsTakeTapsWhileTheyAreStillGrowing) {
    BoostersGame game;
    // Enough for the second booster, which costs 50, so the purchase below depends only on whether
    // the small buttons take the taps.
    game.board(100);
    game.arrive();
    game.step();  // a fifth of their size
    game.select(1);
    EXPECT_EQ(game.state.BoosterActivo, 2);
    game.tapPart<match::QboostBuy>();
    EXPECT_EQ(game.state.quitarMenu, 1);
    EXPECT_EQ(game.state.extraPoints, 1.2);
}

// The description ------------------------------------------------------------------------------

TEST(BoostersText, DescribesTheSelectedBoosterInThePlayersLanguage) {
    struct Case {
        int boton;
        const char *es, *en;
    };
    // Italian has no text of its own and falls back to the English one.
    for (const Case& c :
         std::vector<Case>{{0, "Obtienes un 10% de puntos extra", "+10% Extra points"},
                           {1, "Obtienes un 20% de puntos extra", "+20% Extra points"},
                           {2, "Obtienes un 30% de puntos extra", "+30% Extra points"},
                           {3, "Empiezas con 2 Cimitarras", "Start with 2 Scimitars"},
                           {4, "Empiezas con 4 Cimitarras", "Start with 4 Scimitars"}}) {
        for (const auto& [code, text] : std::vector<std::pair<std::string, std::string>>{
                 {"es", c.es}, {"en", c.en}, {"it", c.en}}) {
            BoostersGame game;
            game.language.setOverride(code);
            game.board();
            game.open();
            game.select(c.boton);
            std::vector<Entry> found;
            // Black letters pick out the description, since the coin count is also outlined text
            // but has yellow letters.
            for (const Entry& e : game.drawn())
                if (e.kind == Entry::OutlinedText && e.main == platform::kBlack) found.push_back(e);
            ASSERT_EQ(found.size(), 1u) << code << " " << c.boton;
            const Entry& e = found.front();
            EXPECT_EQ(e.text, text);
            EXPECT_EQ(e.x, 320);
            // Measured from the menu, not from the text object, which stands 128 px lower. At rest
            // this is 100 + 300 = 400.
            EXPECT_EQ(e.y, game.menu()->y + 300);
            EXPECT_EQ(e.halign, platform::HAlign::Centre);
            EXPECT_EQ(e.outline, kYellow);
            EXPECT_EQ(e.radius, 2);
            EXPECT_EQ(e.font, 1);
        }
    }
}

TEST(BoostersText, IsEmptyWithNothingSelectedAndFollowsTheMenuOut) {
    BoostersGame game;
    game.board();
    game.open();
    auto description = [&] {
        std::vector<Entry> found;
        for (const Entry& e : game.drawn())
            if (e.kind == Entry::OutlinedText && e.main == platform::kBlack) found.push_back(e);
        return found;
    };
    auto shown = description();
    // The text is still drawn when nothing is selected, as an empty string, so one entry is
    // expected and not none.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().text, "");
    game.select(3);
    game.tapPart<match::QboostPass>();
    shown = description();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().y, game.menu()->y + 300);
    // The frame of the tap has already moved the menu by 128, from 100 to 228, and the text goes
    // with it to 528. The line before ties the text to the menu; this one fixes the actual
    // position.
    EXPECT_EQ(shown.front().y, 100 + 128 + 300);
}

// The coin count -------------------------------------------------------------------------------

TEST(BoostersCoins, ShowsThePlayersCoinsBesideItsPicture) {
    BoostersGame game;
    game.board(137);
    game.arrive();
    auto* coins = game.part<match::QcantidadCoins>();
    EXPECT_EQ(coins->cantidad, 137);
    const int image = game.sprites.find("Qspr_cantidadCoins");
    const auto entries = game.drawn();
    auto picture = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.kind == Entry::Sprite && e.sprite.sprite == image;
    });
    auto text = std::find_if(entries.begin(), entries.end(), [](const Entry& e) {
        return e.kind == Entry::OutlinedText && e.text == "x 137";
    });
    ASSERT_NE(picture, entries.end());
    ASSERT_NE(text, entries.end());
    // Entries are recorded in drawing order, so the smaller position is drawn first and the number
    // ends up on top of the picture.
    EXPECT_LT(picture, text);
    EXPECT_EQ(text->x, coins->x + 50);
    EXPECT_EQ(text->y, coins->y + 10);
    EXPECT_EQ(text->halign, platform::HAlign::Left);
    EXPECT_EQ(text->main, kYellow);
    EXPECT_EQ(text->outline, platform::kBlack);
    EXPECT_EQ(text->radius, 2);
    EXPECT_EQ(text->font, 1);
}

TEST(BoostersCoins, NoCoinsInTheFileReadsAsNone) {
    BoostersGame game;
    // Loads directly, because board() would write a zero and the entry would no longer be missing.
    game.load(kMenuBoard);
    game.arrive();
    EXPECT_EQ(game.part<match::QcantidadCoins>()->cantidad, 0);
}

// Purchase -------------------------------------------------------------------------------------

TEST(BoostersBuy, WithNothingSelectedDoesNothing) {
    BoostersGame game;
    // More than the dearest booster costs, so the missing selection is the only thing that can
    // stop the purchase.
    game.board(500);
    game.open();
    const size_t sounds = game.soundOut.calls.size();
    game.tapPart<match::QboostBuy>();
    game.steps(3);
    EXPECT_EQ(game.state.quitarMenu, 0);
    EXPECT_EQ(game.part<match::QcantidadCoins>()->cantidad, 500);
    EXPECT_TRUE(game.soundsSince(sounds).empty());
    EXPECT_EQ(game.menu()->y, 100);
}

TEST(BoostersBuy, LooksDisabledWhileItCanBuyNothing) {
    struct Case {
        std::vector<int> botones;  // tapped in this order; none: nothing selected
        double coins;
        bool enabled;
    };
    // The price of the last selection decides, and having exactly the price is enough. With 30
    // coins, {0, 2} ends on a price of 100 and is disabled, while {2, 0} ends on 25 and is
    // enabled.
    for (const Case& c : std::vector<Case>{{{}, 500, false},
                                           {{0}, 24, false},
                                           {{0}, 25, true},
                                           {{4}, 100, true},
                                           {{0, 2}, 30, false},
                                           {{2, 0}, 30, true}}) {
        BoostersGame game;
        game.board(c.coins);
        game.open();
        for (int b : c.botones) game.select(b);
        const int image = game.sprites.find("Qspr_boostBuy");
        const auto entries = game.drawn();
        auto button = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.kind == Entry::Sprite && e.sprite.sprite == image;
        });
        ASSERT_NE(button, entries.end());
        const std::string what =
            std::to_string(c.coins) + " coins, " + std::to_string(c.botones.size()) + " selections";
        EXPECT_EQ(game.part<match::QboostBuy>()->available(), c.enabled) << what;
        if (c.enabled) {
            EXPECT_EQ(button->sprite.tint, platform::kWhite) << what;
            EXPECT_EQ(button->sprite.opacity, 1) << what;
        } else {
            // The disabled look exists only in what is drawn: a tint and an opacity below one half
            // are passed to the canvas, while the object's own opacity stays 1.
            EXPECT_EQ(button->sprite.tint, match::QboostBuy::kDisabledTint) << what;
            EXPECT_LT(button->sprite.opacity, 0.5) << what;
        }
        // Its own fields, which the dumps show, stay as they were.
        EXPECT_EQ(game.part<match::QboostBuy>()->opacity, 1) << what;
    }
}

TEST(BoostersBuy, EachBoosterCostsItsPriceAndSetsItsEffect) {
    struct Case {
        int boton;
        double precio, extraPoints, cantScimitar;
    };
    // Each row has a price and the two values expected after buying. The first three boosters
    // change only extraPoints, so the 7 set below must survive; the last two change only
    // cantScimitar, so extraPoints stays 1.
    for (const Case& c : std::vector<Case>{
             {0, 25, 1.1, 7}, {1, 50, 1.2, 7}, {2, 100, 1.3, 7}, {3, 50, 1, 2}, {4, 100, 1, 4}}) {
        // Exactly the price is enough, and leaves nothing.
        BoostersGame game;
        game.board(c.precio);
        // Setting and adding give different results from 7: the fourth booster must leave 2, not
        // 9.
        game.state.cantScimitar = 7;  // the effects set the value, never add to it
        game.open();
        game.select(c.boton);
        const size_t sounds = game.soundOut.calls.size();
        game.tapPart<match::QboostBuy>();
        EXPECT_EQ(game.part<match::QcantidadCoins>()->cantidad, 0) << c.boton;
        EXPECT_EQ(game.state.extraPoints, c.extraPoints) << c.boton;
        EXPECT_EQ(game.state.cantScimitar, c.cantScimitar) << c.boton;
        EXPECT_EQ(game.state.quitarMenu, 1) << c.boton;
        // The order counts: sound 3 also goes with a pass, and sound 12 follows it only when
        // something was bought.
        EXPECT_EQ(game.soundsSince(sounds), (std::vector<std::string>{"sound 3 10", "sound 12 10"}))
            << c.boton;
        game.leave();
        EXPECT_EQ(game.coinsInFile(), 0) << c.boton;
    }
}

TEST(BoostersBuy, OneCoinShortDoesNothingAndKeepsTheMenuOpen) {
    struct Case {
        int boton;
        double coins;
    };
    // Each price less one coin, and finally no coins at all with the cheapest booster selected.
    for (const Case& c : std::vector<Case>{{0, 24}, {1, 49}, {2, 99}, {3, 49}, {4, 99}, {0, 0}}) {
        BoostersGame game;
        game.board(c.coins);
        game.open();
        game.select(c.boton);
        const size_t sounds = game.soundOut.calls.size();
        // The tap lands on a button that looks disabled but is still there, so the refusal has to
        // come from the purchase itself.
        game.tapPart<match::QboostBuy>();
        game.steps(5);
        EXPECT_EQ(game.state.quitarMenu, 0) << c.boton;
        EXPECT_EQ(game.part<match::QcantidadCoins>()->cantidad, c.coins) << c.boton;
        EXPECT_EQ(game.state.extraPoints, 1) << c.boton;
        EXPECT_EQ(game.state.cantScimitar, 0) << c.boton;
        EXPECT_TRUE(game.soundsSince(sounds).empty()) << c.boton;
        EXPECT_EQ(game.menu()->y, 100) << c.boton;
        EXPECT_EQ(game.state.pausa, 1) << c.boton;
        // Passing afterwards spends nothing.
        game.tapPart<match::QboostPass>();
        game.leave();
        // A refused purchase must leave nothing behind that the coin count would take off when it
        // is removed.
        EXPECT_EQ(game.coinsInFile(), c.coins) << c.boton;
    }
}

// The price of 25 is taken from the number shown at once, but from the file only later. Code that
// reads the file while the count is still on the screen gets the old 30.
TEST(BoostersBuy, ThirtyCoinsBuyTheFirstBoosterAndTheFileHoldsFiveOnceTheCountHasLeft) {
    BoostersGame game;
    auto& rt = game.board(30);
    game.open();
    game.select(0);
    game.tapPart<match::QboostBuy>();
    EXPECT_EQ(game.state.extraPoints, 1.1);
    EXPECT_EQ(game.part<match::QcantidadCoins>()->cantidad, 5);
    // The coins spent reach the file only as the coin count is removed.
    EXPECT_EQ(game.coinsInFile(), 30);
    while (rt.exists<match::QcantidadCoins>()) game.step();
    EXPECT_EQ(game.coinsInFile(), 5);
    game.leave();
    // Checked again because the count goes first: from 500 it passes 960 after four frames, the
    // menu from 100 after seven. Removing the remaining parts must not change the file.
    EXPECT_EQ(game.coinsInFile(), 5);
}

TEST(BoostersBuy, OnlyTheLastSelectionIsBoughtAtItsPrice) {
    BoostersGame game;
    game.board(30);
    game.open();
    // A booster the player cannot afford can still be selected; its price matters only when
    // buying.
    game.select(2);  // 100: more than the player has
    game.select(0);  // 25
    game.tapPart<match::QboostBuy>();
    EXPECT_EQ(game.state.extraPoints, 1.1);
    game.leave();
    EXPECT_EQ(game.coinsInFile(), 5);
}

TEST(BoostersBuy, ASecondTapOnTheLeavingBuyButtonTakesNothingMore) {
    BoostersGame game;
    // Leaves 75 after the first purchase, enough for another at 25. The second tap is therefore
    // turned down because the menu is leaving, not for want of coins.
    game.board(100);
    game.open();
    game.select(0);
    game.tapPart<match::QboostBuy>();
    // The button has moved from 600 to 728, still above the limit of 960, so it can be tapped
    // again.
    ASSERT_NE(game.part<match::QboostBuy>(), nullptr);
    const size_t sounds = game.soundOut.calls.size();
    game.tapPart<match::QboostBuy>();  // where the button has moved to
    EXPECT_EQ(game.part<match::QcantidadCoins>()->cantidad, 75);
    EXPECT_TRUE(game.soundsSince(sounds).empty());
    game.leave();
    EXPECT_EQ(game.coinsInFile(), 75);
}

TEST(BoostersPass, LeavesTheCoinsAndTheFactorsAsTheyWere) {
    BoostersGame game;
    game.board(80);
    game.state.cantScimitar = 3;
    game.open();
    // Passing drops the selection's effect: this booster would have set cantScimitar to 4, and the
    // 3 must remain.
    game.select(4);
    const size_t sounds = game.soundOut.calls.size();
    game.tapPart<match::QboostPass>();
    EXPECT_EQ(game.soundsSince(sounds), std::vector<std::string>{"sound 3 10"});
    EXPECT_EQ(game.state.quitarMenu, 1);
    game.leave();
    EXPECT_EQ(game.coinsInFile(), 80);
    EXPECT_EQ(game.state.extraPoints, 1);
    EXPECT_EQ(game.state.cantScimitar, 3);
}

// A coin collected on the board goes to the save file at once; the coin count, written back
// later, must not put the count it read over it.
TEST(BoostersCoins, ACoinCollectedWhileTheMenuIsUpSurvivesTheWriteBack) {
    struct Case {
        const char* when;
        bool buy;
        double expected;
    };
    // A pass gives 30 + 1 = 31, and buying at 25 gives 30 + 1 - 25 = 6, whichever came first.
    // Writing back the number shown would give 30 or 5 and lose the coin.
    for (const Case& c : std::vector<Case>{{"before passing", false, 31},
                                           {"before buying", true, 6},
                                           {"after buying", true, 6}}) {
        BoostersGame game;
        auto& rt = game.board(30);
        game.open();
        if (std::string(c.when) != "after buying") game.collectCoin();
        if (c.buy) {
            game.select(0);
            game.tapPart<match::QboostBuy>();
            // The purchase is judged on the coins shown, not on the file.
            EXPECT_EQ(game.part<match::QcantidadCoins>()->cantidad, 5) << c.when;
        } else {
            game.tapPart<match::QboostPass>();
        }
        if (std::string(c.when) == "after buying") {
            // The coin has to arrive while the count is still there, because its removal is what
            // writes the file; afterwards this case would prove nothing.
            ASSERT_TRUE(rt.exists<match::QcantidadCoins>());
            game.collectCoin();
        }
        game.leave();
        EXPECT_EQ(game.coinsInFile(), c.expected) << c.when;
    }
}

// Leaving --------------------------------------------------------------------------------------

TEST(BoostersLeaving, EveryPartSlidesDown128PxAFrameAndGoesBelowTheScreen) {
    BoostersGame game;
    auto& rt = game.board();
    game.open();
    // Handles instead of pointers, because the parts disappear during the loop: looking up the
    // handle of a removed object gives nullptr.
    std::vector<platform::Handle> parts;
    std::vector<double> lastY;
    for (const auto* p : rt.all<match::BoosterMenuPart>()) {
        parts.push_back(p->handle());
        lastY.push_back(p->y);
    }
    ASSERT_EQ(parts.size(), 10u);
    game.tapPart<match::QboostPass>();  // the tap's frame moves them already
    for (int frame = 1; frame <= 8; ++frame) {
        for (size_t i = 0; i < parts.size(); ++i) {
            const auto* p = rt.get<match::BoosterMenuPart>(parts[i]);
            // A part is removed only beyond 960. A booster button starting at 310 stands at 950
            // after five frames and is still there; the sixth would take it to 1078, so it is
            // gone. lastY is not updated for a part that has gone, so later frames check again
            // that it stays gone.
            const double expected = lastY[i] + 128;
            if (expected > 960) {
                EXPECT_EQ(p, nullptr) << i << " frame " << frame;
                continue;
            }
            ASSERT_NE(p, nullptr) << i << " frame " << frame;
            EXPECT_EQ(p->y, expected) << p->type().name;
            lastY[i] = expected;
        }
        game.step();
    }
    EXPECT_FALSE(game.anyPart());
}

TEST(BoostersLeaving, TheMenuGoesSevenFramesAfterAPassAndThenReleasesThePause) {
    BoostersGame game;
    auto& rt = game.board();
    game.open();
    game.tapPart<match::QboostPass>();
    // Starts at 1 because the frame that handled the tap has already moved the menu.
    int frames = 1;
    while (rt.exists<QBoosters>()) {
        EXPECT_EQ(game.state.pausa, 1);
        EXPECT_TRUE(match::boosterMenuExists(rt));
        game.step();
        ++frames;
    }
    EXPECT_EQ(frames, 7);  // 100 + 7 x 128 = 996, the first position below 960
    EXPECT_EQ(game.state.pausa, 0);
    EXPECT_FALSE(match::boosterMenuExists(rt));
}

TEST(BoostersLeaving, ButtonsStillGrowingLeaveOnlyOnceGrownAndEveryPartGoes) {
    BoostersGame game;
    auto& rt = game.board();
    game.arrive();
    game.tapPart<match::QboostPass>();  // at a tenth of its size
    EXPECT_EQ(game.state.quitarMenu, 1);
    auto* boton = rt.first<match::QbotonBoost2>();
    const platform::Handle h = boton->handle();
    const double y = boton->y;
    // The tap's frame brings the scale to 0.2 and the eight steps here bring it to 1. Up to then
    // the button must keep its place although quitarMenu is already set; the step after the loop
    // is its first move.
    for (int k = 1; k < 9; ++k) {
        EXPECT_EQ(boton->y, y) << k;
        game.step();
    }
    // Checked through the handle before the pointer is used again, in case the button has been
    // removed too early.
    ASSERT_NE(rt.get<match::QbotonBoost2>(h), nullptr);
    EXPECT_NEAR(boton->scaleX, 1, 1e-9);
    game.step();
    EXPECT_EQ(boton->y, y + 128);
    // The menu has gone meanwhile; the pause was released then, the buttons still leave.
    EXPECT_FALSE(rt.exists<QBoosters>());
    EXPECT_EQ(game.state.pausa, 0);
    game.leave();
    EXPECT_FALSE(game.anyPart());
}

TEST(BoostersLeaving, ATutorialKeepsTheBoardPausedAfterTheMenuHasGone) {
    struct Case {
        const char* tutorial;
        double pausa;
    };
    // The rule goes by type, including derived types, and by whether the tutorial is still alive.
    // Only a live tutorial keeps pausa at 1 after the menu has released its own hold.
    for (const Case& c : std::vector<Case>{{"none", 0},
                                           {"Qtutorial1", 1},
                                           {"Qtutorial2", 1},
                                           {"derived from Qtutorial2", 1},
                                           {"gone before", 0}}) {
        BoostersGame game;
        auto& rt = game.board();
        const std::string t = c.tutorial;
        if (t == "Qtutorial1") rt.create<Qtutorial1>(0, 0);
        if (t == "Qtutorial2") rt.create<Qtutorial2>(0, 0);
        if (t == "derived from Qtutorial2") rt.create<TutorialDeUnaPagina>(0, 0);
        if (t == "gone before") rt.create<Qtutorial2>(0, 0).remove();
        // Asked straight after remove(), with no frame in between, so a removed tutorial must stop
        // counting at once.
        EXPECT_EQ(match::tutorialExists(rt), c.pausa == 1) << t;
        game.open();
        game.tapPart<match::QboostPass>();
        game.leave();
        EXPECT_EQ(game.state.pausa, c.pausa) << t;
    }
}

// Around the board -----------------------------------------------------------------------------

TEST(BoostersBoard, TheBackKeyDoesNothingWhileTheMenuIsThere) {
    BoostersGame game;
    auto& rt = game.board(0, "Nivel12");
    // The key is tried in three stages: here while the menu slides in, then at rest, and finally
    // while it slides out.
    game.pressBack();
    EXPECT_EQ(rt.sceneName(), "Nivel12");
    game.open();
    game.pressBack();
    EXPECT_EQ(rt.sceneName(), "Nivel12");
    game.tapPart<match::QboostPass>();
    // The tap and three presses of two frames each make the seven frames the menu needs to go. It
    // disappears in the frame of the third release, which must not leave the board either.
    while (rt.exists<QBoosters>()) {
        game.pressBack();
        ASSERT_EQ(rt.sceneName(), "Nivel12");
    }
    game.pressBack();
    EXPECT_EQ(rt.sceneName(), "mapaMundi1");
}

TEST(BoostersBoard, TheMenuDrawsOverThePieces) {
    BoostersGame game;
    game.board();
    game.open();
    const int gema = game.sprites.find("Qspr_gema");
    const int menu = game.sprites.find("Qspr_menuBoosters");
    const auto entries = game.drawn();
    const auto isSprite = [](int s) {
        return [s](const Entry& e) { return e.kind == Entry::Sprite && e.sprite.sprite == s; };
    };
    // Searching backwards finds the last gem drawn. Comparing it with the first menu picture shows
    // that no gem is drawn on top of the menu.
    const auto lastGem = std::find_if(entries.rbegin(), entries.rend(), isSprite(gema));
    const auto firstMenu = std::find_if(entries.begin(), entries.end(), isSprite(menu));
    ASSERT_NE(lastGem, entries.rend());
    ASSERT_NE(firstMenu, entries.end());
    // base() of a reverse iterator points one past its element, so one is subtracted to compare
    // the gem's own position.
    EXPECT_LT(lastGem.base() - 1, firstMenu);
}

TEST(BoostersBoard, GemTapsWaitForTheMenuToGo) {
    BoostersGame game;
    auto& rt = game.board();
    // One colour throughout, so the tapped gem has a group to light once taps are let through.
    game.paint({"00", "00"});
    game.open();
    game.tapCell(0, 1);
    game.step();
    EXPECT_EQ(game.countFase(core::Phase::Lit), 0);
    game.tapPart<match::QboostPass>();
    while (rt.exists<QBoosters>()) game.step();
    // The same cell as before, which shows that the first tap was ignored because of the menu and
    // not because it missed.
    game.tapCell(0, 1);
    game.step();
    EXPECT_GT(game.countFase(core::Phase::Lit), 0);
}

TEST(BoostersBoard, ARestartOfTheBoardOpensTheMenuAgainOnce) {
    BoostersGame game;
    auto& rt = game.board(60);
    game.open();
    game.select(0);
    game.tapPart<match::QboostBuy>();
    // Lets the coin count write 60 - 25 = 35 to the file, which the menu of the restarted board
    // then reads.
    game.leave();
    rt.restartScene();
    game.step();
    EXPECT_EQ(rt.count<QBoosters>(), 1);
    // The purchase left this at 1 and extraPoints at 1.1. Unless the restart resets them, the new
    // menu would leave as soon as it came and the bonus would carry over unpaid.
    EXPECT_EQ(game.state.quitarMenu, 0);
    EXPECT_EQ(game.state.extraPoints, 1);
    EXPECT_EQ(game.state.pausa, 1);
    game.arrive();
    EXPECT_EQ(game.part<match::QcantidadCoins>()->cantidad, 35);
}

}  // namespace
}  // namespace vorlen::testing
