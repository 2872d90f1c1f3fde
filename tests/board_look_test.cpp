// A board's look: the gem picture of each gem colour and the tint over its background, given
// by a board file's `gems` and `tint` lines. The look changes what a gem shows, and the
// sparkle and points text of its removal, never its colour or the rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "board_game.hpp"
#include "content/board_look.hpp"
#include "content/catalogue.hpp"
#include "core/present/gem_pictures.hpp"
#include "core/present/text.hpp"
#include "match/particulas.hpp"
#include "match/texto_flotante.hpp"

namespace vorlen::testing {
namespace {

using core::Qgema;

// Three rows of gems on a floor, with a look of its own when `look` is given.
std::string board(const std::string& look) {
    // The raw string opens with a newline, so the look's lines end before "objects" whatever they
    // hold, and an empty look just leaves a blank first line. The grid's origin, 0 192, has to
    // match BoardGame's gridX and gridY, or at() finds no gem in these cells.
    return look + R"(
objects
  QparametrosIniciales 0 0
  QcontadorSeleccion 0 0
cells 0 192
  oooooooooo
  oooooooooo
  oooooooooo
  ##########
)";
}

// Each text must make parseBoardFile return false with exactly the given message. The number after
// the file name is the line of the fault; for a repeated line that is the second one, with the
// first named in brackets. A tint with the wrong number of values gets the usage alone, while
// three values with a bad one among them also get that value quoted.
TEST(BoardLook, BadLookLinesNameTheLineAndTheFault) {
    platform::TypeRegistry types;
    menus::registerTypes(types);
    const struct {
        const char* scene;
        const char* text;
        const char* error;
    } cases[] = {
        {"Prueba", "gems\n", "B.board:1: 'gems' names one picture per gem colour, 1 to 6: gems PICTURE ..."},
        {"Prueba", "gems green cyan yellow red magenta white green\n",
         "B.board:1: 'gems' names one picture per gem colour, 1 to 6: gems PICTURE ..."},
        {"Prueba", "gems green purple\n",
         "B.board:1: unknown gem picture 'purple' (the pictures: green, cyan, yellow, red, magenta, white)"},
        {"Prueba", "gems Green\n",
         "B.board:1: unknown gem picture 'Green' (the pictures: green, cyan, yellow, red, magenta, white)"},
        {"Prueba", "gems red cyan red\n",
         "B.board:1: the gem picture 'red' stands twice: each colour needs its own"},
        {"Prueba", "gems red cyan\ngems red cyan\n",
         "B.board:2: a board has one 'gems' line (the first is line 1)"},
        {"Prueba", "tint 255 255\n", "B.board:1: 'tint' needs red, green and blue from 0 to 255: tint R G B"},
        {"Prueba", "tint 255 255 255 0\n",
         "B.board:1: 'tint' needs red, green and blue from 0 to 255: tint R G B"},
        {"Prueba", "tint 255 256 0\n",
         "B.board:1: 'tint' needs red, green and blue from 0 to 255: tint R G B, found '256'"},
        {"Prueba", "tint 255 -1 0\n",
         "B.board:1: 'tint' needs red, green and blue from 0 to 255: tint R G B, found '-1'"},
        {"Prueba", "tint 12.5 0 0\n",
         "B.board:1: 'tint' needs red, green and blue from 0 to 255: tint R G B, found '12.5'"},
        {"Prueba", "tint red 0 0\n",
         "B.board:1: 'tint' needs red, green and blue from 0 to 255: tint R G B, found 'red'"},
        {"Prueba", "objects\ntint 1 2 3\ncells 0 0\n  #\ntint 1 2 3\n",
         "B.board:5: a board has one 'tint' line (the first is line 2)"},
        // A board of the game shows each colour it plays, and no more.
        {"Desafio2", "gems red cyan\nobjects\n  QparametrosIniciales 0 0\ncells 0 0\n  #\n",
         "B.board:1: Desafio2 plays 3 gem colours, but 'gems' names 2 pictures"},
        {"Competicion1", "objects\n  QparametrosIniciales 0 0\ngems red cyan yellow white\ncells 0 0\n  #\n",
         "B.board:3: Competicion1 plays 5 gem colours, but 'gems' names 4 pictures"},
    };
    for (const auto& c : cases) {
        platform::SceneDefinition scene;
        // The name goes in before the parse because the last two cases depend on it: the number of
        // pictures is held against the colours that the named board plays.
        scene.name = c.scene;
        std::string error;
        EXPECT_FALSE(menus::parseBoardFile(c.text, "B.board", types, scene, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// The same two lines are tried ahead of every section, inside "objects" and, indented, inside
// "cells", where they must not be taken for rows of the grid.
TEST(BoardLook, ALookLineMayStandInAnySection) {
    platform::TypeRegistry types;
    menus::registerTypes(types);
    for (const char* text : {"gems red white yellow\ntint 10 20 30\nobjects\n  QparametrosIniciales 0 0\ncells 0 0\n  #\n",
                             "objects\n  QparametrosIniciales 0 0\ngems red white yellow\ntint 10 20 30\ncells 0 0\n  #\n",
                             "cells 0 0\n  gems red white yellow\n  tint 10 20 30\n  #\n"}) {
        platform::SceneDefinition scene;
        scene.name = "Prueba";
        std::string error;
        ASSERT_TRUE(menus::parseBoardFile(text, "B.board", types, scene, error)) << error;
        EXPECT_EQ(scene.backgroundTint, (platform::Colour{10, 20, 30})) << text;
        EXPECT_TRUE(scene.onBuild) << text;
    }
    // The counterpart without look lines: the tint stays white and onBuild stays empty, so the
    // checks above cannot pass on a scene's defaults.
    platform::SceneDefinition plain;
    std::string error;
    ASSERT_TRUE(menus::parseBoardFile("objects\n  QparametrosIniciales 0 0\ncells 0 0\n  #\n", "B.board", types,
                                      plain, error));
    EXPECT_EQ(plain.backgroundTint, platform::kWhite);
    EXPECT_FALSE(plain.onBuild);
}

// The scene is put together by hand instead of through load(), which makes its own scene and would
// leave no place to set a background sprite.
TEST(BoardLook, TheTintColoursTheBoardsBackgroundAlone) {
    BoardGame game;
    platform::SceneDefinition scene;
    scene.name = "Prueba";
    scene.background = "Qspr_fondoTablero";
    std::string error;
    ASSERT_TRUE(menus::parseBoardFile(board("tint 255 115 150\n"), "Prueba.board", game.types, scene, error))
        << error;
    game.scenes.add(std::move(scene));
    game.start("Prueba");
    platform::RecordingCanvas canvas;
    game.rt->draw(canvas);
    std::vector<platform::Colour> tints;
    // Entries stand in the order they were drawn, so after other kinds are left out the first tint
    // is the background's and the last belongs to a piece.
    for (const auto& e : canvas.entries)
        if (e.kind == platform::RecordingCanvas::Entry::Sprite) tints.push_back(e.sprite.tint);
    // With a single sprite, front and back would be the same entry, and with none they could not
    // be read at all.
    ASSERT_GT(tints.size(), 1u);
    EXPECT_EQ(tints.front(), (platform::Colour{255, 115, 150})) << "the background, drawn first";
    EXPECT_EQ(tints.back(), platform::kWhite) << "the pieces keep their own pictures' colours";
}

TEST(BoardLook, GemsShowTheirColoursPicture) {
    BoardGame game;
    // A challenge's settings row: three colours.
    game.load(board("gems red white yellow\n"), "Desafio1");
    // Indexed by gem colour, holding the frame to expect. Frames follow the picture order green 0,
    // cyan 1, yellow 2, red 3, magenta 4, white 5, so "red white yellow" gives 3, 5, 2 and a gem
    // of colour 0 shows frame 3.
    const int picture[3] = {3, 5, 2};
    std::set<int> colours;
    game.rt->forEach<Qgema>([&](Qgema& g) {
        if (g.tipo != core::PieceKind::Piece) return;
        colours.insert(g.color);
        // The range checks guard the index into picture below. A failed ASSERT leaves only this
        // lambda call, so the walk goes on with the next gem.
        ASSERT_GE(g.color, 0);
        ASSERT_LE(g.color, 2);
        EXPECT_EQ(g.frame, picture[g.color]) << "colour " << g.color;
    });
    // Without this the test would also pass on a board with no gems, or with gems of one colour
    // only.
    EXPECT_EQ(colours, (std::set<int>{0, 1, 2})) << "thirty gems of three colours show all three";
}

TEST(BoardLook, ARemovedGemSparklesAndScoresInItsPicturesColour) {
    const struct {
        int color;
        int picture;
    } cases[] = {{0, 3}, {1, 5}, {2, 2}};
    for (const auto& c : cases) {
        // A new game for each case, so that first() finds the sparkle and text of this removal and
        // not those of an earlier case.
        BoardGame game;
        game.load(board("gems red white yellow\n"));
        game.state.pausa = false;
        Qgema* g = game.at(4, 2);
        ASSERT_NE(g, nullptr);
        // Only the colour is set, without showFrame, so the expected picture follows from the
        // colour and not from the frame the gem happened to show.
        g->color = c.color;
        g->remove();
        const auto* particle = game.rt->first<match::Qparticulas>();
        const auto* text = game.rt->first<match::textoFlotante>();
        ASSERT_NE(particle, nullptr);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(particle->color, c.picture) << "colour " << c.color;
        // The sparkle holds the picture's index, while the text holds the drawing colour that
        // QdevolverBlend gives for that index. For colour 0 both come from picture 3, red.
        EXPECT_EQ(text->color, core::QdevolverBlend(c.picture)) << "colour " << c.color;
    }
}

TEST(BoardLook, TheLookLeavesTheRulesColoursAsTheyWere) {
    // The same seed draws the same colours, whatever the pictures show.
    auto coloursOf = [](const std::string& text) {
        // Each call builds its own game, so both boards start from the same seed and neither run
        // can use up the other's random numbers.
        BoardGame game;
        game.load(text, "Desafio1");
        std::vector<int> colours;
        // Colours are gathered in the order the gems are visited, so the comparison covers which
        // gem has which colour, not just how many there are of each.
        game.rt->forEach<Qgema>([&](Qgema& g) { colours.push_back(g.color); });
        return colours;
    };
    const std::vector<int> plain = coloursOf(board(""));
    EXPECT_EQ(coloursOf(board("gems magenta white green\ntint 255 115 150\n")), plain);
}

TEST(BoardLook, EachSceneStartsFromItsOwnPictures) {
    BoardGame game;
    platform::SceneDefinition plain;
    plain.name = "Llano";
    std::string error;
    ASSERT_TRUE(menus::parseBoardFile(board(""), "Llano.board", game.types, plain, error)) << error;
    // Both scenes have to be in the registry before the switch; load() then adds the second one
    // and starts it.
    game.scenes.add(std::move(plain));
    game.load(board("gems white magenta red\n"));
    // The first picture named is white, frame 5. This shows that the look is in force before the
    // scene changes, so the later checks prove it was dropped.
    EXPECT_EQ(core::gemPicture(*game.rt, 0), 5);
    game.rt->gotoScene("Llano");
    game.step();
    ASSERT_EQ(game.rt->sceneName(), "Llano");
    game.rt->forEach<Qgema>([&](Qgema& g) {
        if (g.tipo == core::PieceKind::Piece) {
            EXPECT_EQ(g.frame, g.color);
        }
    });
    // Colours a board names no picture for, and the special pieces', show their own frame.
    EXPECT_EQ(core::gemPicture(*game.rt, 2), 2);
    EXPECT_EQ(core::gemPicture(*game.rt, core::kSpecialColour), core::kSpecialColour);
}

// The challenge boards of the game: each shows as many pictures as it plays colours, and no
// two look alike, in their gem set or their tint.
TEST(BoardLook, EveryChallengeBoardHasALookOfItsOwn) {
    platform::TypeRegistry types;
    menus::registerTypes(types);
    // Keyed by the set of pictures, so two boards that name the same pictures in another order
    // still count as alike. The value is the board that used the set first.
    std::map<std::set<int>, std::string> sets;
    std::map<std::tuple<int, int, int>, std::string> tints;
    for (const content::Desafio& d : content::challenges()) {
        const std::filesystem::path path =
            std::filesystem::path(VORLEN_TEST_SOURCE_DIR) / "src/content/boards" / (d.escena + ".board");
        // A file that cannot be opened gives an empty text, which names no pictures, so the test
        // stops at one of the two assertions after the parse.
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        platform::SceneDefinition scene;
        scene.name = d.escena;
        std::string error;
        ASSERT_TRUE(menus::parseBoardFile(text.str(), path.string(), types, scene, error)) << error;
        ASSERT_TRUE(scene.onBuild) << d.escena << " names no gem pictures";

        BoardGame game;
        game.scenes.add(std::move(scene));
        game.start(d.escena);
        std::set<int> pictures;
        // maxColores is the highest colour index, not a count, hence the inclusive loop: 2 means
        // colours 0, 1 and 2. Equal pictures merge in the set, so reaching maxColores + 1 entries
        // proves that they all differ.
        for (int c = 0; c <= d.maxColores; ++c) pictures.insert(core::gemPicture(*game.rt, c));
        EXPECT_EQ(pictures.size(), static_cast<size_t>(d.maxColores + 1)) << d.escena;
        // emplace leaves an existing entry alone and returns it, so on a clash set->second names
        // the earlier board for the message.
        const auto [set, newSet] = sets.emplace(pictures, d.escena);
        EXPECT_TRUE(newSet) << d.escena << " shows the gems of " << set->second;
        // The scene was moved into the registry above, so its tint is read back from there.
        const platform::Colour t = game.scenes.at(game.scenes.find(d.escena)).backgroundTint;
        const auto [tint, newTint] = tints.emplace(std::make_tuple(t.r, t.g, t.b), d.escena);
        EXPECT_TRUE(newTint) << d.escena << " has the tint of " << tint->second;
    }
    EXPECT_EQ(sets.size(), content::challenges().size());
}

}  // namespace
}  // namespace vorlen::testing
