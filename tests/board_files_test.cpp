// Board files: every board of the game loads and plays; a bad file gets FILE:LINE: message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "board_game.hpp"
#include "content/catalogue.hpp"
#include "core/cell_index.hpp"
#include "core/match_state.hpp"
#include "menus/board_scenes.hpp"
#include "menus/game_setup.hpp"
#include "pieces/explota_contador.hpp"
#include "platform/numbers.hpp"

namespace vorlen::testing {
namespace {

// Opened in binary so the line ends reach the parser as they stand in the file. A file that can't
// be opened gives an empty string, which the parser refuses, so an unreadable board fails its test
// instead of passing unnoticed.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BoardFiles, EveryBoardFileOfTheGameLoadsAndMatchesItsRecord) {
    platform::TypeRegistry types;
    menus::registerTypes(types);
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(VORLEN_TEST_SOURCE_DIR) + "/src/content/boards")) {
        if (entry.path().extension() != ".board") continue;
        ++files;
        platform::SceneDefinition scene;
        // The record check goes by the scene's name, so the name must be the file's stem:
        // Nivel9.board becomes Nivel9.
        scene.name = entry.path().stem().string();
        std::string error;
        // EXPECT, not ASSERT, lets the loop go on, so one run reports the faults of all the files.
        // The record check below then also runs on a scene that failed to parse and may add a
        // second failure for the same file.
        EXPECT_TRUE(menus::parseBoardFile(readFile(entry.path()), entry.path().string(), types, scene, error))
            << error;
        EXPECT_TRUE(menus::checkBoardAgainstRecord(scene, entry.path().string(), error)) << error;
    }
    // With no .board file in the folder the loop checks nothing and would pass.
    EXPECT_GT(files, 0);
}

TEST(BoardFiles, EveryBoardSceneBuildsAndPlays) {
    TestGame game;
    menus::registerTypes(game.types);
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(menus::buildScenes(game.scenes, game.types, VORLEN_TEST_ASSET_DIR, warnings, error));
    // front() is evaluated just when the expectation fails, that is when there is at least one
    // warning, so an empty list does no harm here.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    game.start("Inicio");
    int boards = 0;
    for (const std::string& name : game.scenes.names()) {
        // Scenes without a settings row, such as menus, are not boards and are left out of the
        // count.
        if (!content::settingsRow(name)) continue;
        ++boards;
        // Cleared before the board is entered, so a line kept from an earlier board is not blamed
        // on this one.
        game.debug.clearKept();
        game.rt->gotoScene(name);
        game.frames(40);
        // Stops the whole test when the change of scene did not happen or the board left for
        // another scene: the checks below would then describe the wrong board under this name.
        ASSERT_EQ(game.rt->sceneName(), name);
        // The log is searched for three kinds of complaint by part of their wording; other lines
        // pass. Rewording those messages in the game would make these checks pass without testing
        // anything.
        for (const std::string& line : game.debug.kept()) {
            EXPECT_EQ(line.find("has no field"), std::string::npos) << name << ": " << line;
            EXPECT_EQ(line.find("unknown"), std::string::npos) << name << ": " << line;
            EXPECT_EQ(line.find("no sprite"), std::string::npos) << name << ": " << line;
        }
        // Every column rests on its floor: nothing has fallen off the board.
        game.rt->forEach<core::Qgema>([&](core::Qgema& p) { EXPECT_LT(p.y, 960) << name; });
        EXPECT_GT(core::floorCount(*game.rt), 0) << name;
    }
    // Nivel1 to Nivel89, Competicion1 to Competicion5 and Desafio1 to Desafio8, 102 in all. Adding
    // or removing a board means changing this sum.
    EXPECT_EQ(boards, 89 + 5 + 8);
}

TEST(BoardFiles, TheSentinelAndPieceSettingsApply) {
    BoardGame game;
    game.load(R"(
objects
  QparametrosIniciales 0 0
  QpanelPuntos 16 12 explosiones=10000
cells 0 192
  key T QexplotaContador contadorExplosion=9
  T.
  ##
)");
    // The controller comes first in the file, and the panel's 10000 must still be there once the
    // board has started, not the defaults that the set-up gives.
    EXPECT_EQ(game.state.explosiones, 10000);
    auto* bomb = game.rt->first<pieces::QexplotaContador>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->contadorExplosion, 9);
    // The file sets contadorExplosion alone; the maximum must follow it to 9 and not stay at a
    // value taken before the setting was applied.
    EXPECT_EQ(bomb->maxContadorExplosion, 9);
}

TEST(BoardFiles, PiecesAreCreatedBottomRowFirstAfterTheObjectsBeforeTheGrid) {
    BoardGame game;
    // The grid stands between two objects sections, and its floor row is written below its gem, so
    // file order and creation order differ.
    game.load("objects\n  QparametrosIniciales 0 0\ncells 0 192\n  o\n  #\nobjects\n  QcontadorSeleccion 5 5\n");
    std::vector<std::string> order;
    for (const platform::Object* o : game.rt->objectsInOrder()) order.push_back(o->type().name);
    EXPECT_EQ(order, (std::vector<std::string>{"QparametrosIniciales", "QparametrosComunes", "Qsuelo",
                                               "Qgema", "QcontadorSeleccion"}));
}

// A grid of one column: `rows` rows, gems over one floor cell.
std::string tallGrid(int rows) {
    std::string text = "cells 0 0\n";
    for (int r = 1; r < rows; ++r) text += "  o\n";
    return text + "  #\n";
}

TEST(BoardFiles, BadFilesNameTheLineAndTheFault) {
    platform::TypeRegistry types;
    menus::registerTypes(types);
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"objects\n  Qnada 0 0\n", "B.board:2: unknown object type 'Qnada'"},
        {"objects\n  QpanelPuntos 16\n", "B.board:2: QpanelPuntos needs a position: QpanelPuntos X Y [field=value ...]"},
        {"objects\n  QpanelPuntos 1 2 explosiones\n", "B.board:2: expected field=value, found 'explosiones'"},
        {"objects\n  Qtiempo 1 2 explosiones=2.5\n",
         "B.board:2: explosiones counts moves: 'explosiones=2.5'"},
        {"cells 0 0\n  key Z Qgema explosiones=1e12\n",
         "B.board:2: explosiones counts moves: 'explosiones=1e12'"},
        // A start of no moves, or fewer, never reaches the end on moves: the count only goes
        // down from there, past 0.
        {"objects\n  QpanelExplosiones 228 12 explosiones=-5\ncells 0 192\n  #\n",
         "B.board:2: explosiones starts the match with 1 move or more: 'explosiones=-5'"},
        {"objects\n  QparametrosIniciales 0 0\n  Qtiempo 228 12 explosiones=0\ncells 0 192\n  #\n",
         "B.board:3: explosiones starts the match with 1 move or more: 'explosiones=0'"},
        {"cells 0 192\n  key Z QexplotaContador explosiones=-1\n  Z\n  #\n",
         "B.board:2: explosiones starts the match with 1 move or more: 'explosiones=-1'"},
        {"QpanelPuntos 1 2\n", "B.board:1: expected 'objects' or 'cells' first"},
        {"cells 0 192\n  oo\n  #x\n", "B.board:3: unknown cell 'x' (no key for it)"},
        {"cells 0 192\n  oo\n  #.\n", "B.board:2: column 2: its lowest piece, Qgema, does not rest on a floor cell (#)"},
        {"cells 0 192\n  S\n  o\n", "B.board:3: column 1: its lowest piece, Qgema, does not rest on a floor cell (#)"},
        {"cells 0 192\n  oooooooooooo\n", "B.board:2: a row has at most 10 cells"},
        {"cells 0\n", "B.board:1: 'cells' needs the position of the grid's top-left cell: cells X Y"},
        {"cells 0 0\n  #\ncells 0 0\n", "B.board:3: a board has one grid of cells"},
        {"cells 0 0\n  key Z Qnada\n", "B.board:2: unknown object type 'Qnada'"},
        {"cells 0 0\n  key ZZ Qgema\n", "B.board:2: 'key' needs one character and a type: key C Type [field=value ...]"},
        {"cells 0 0\n  oo oo\n", "B.board:2: a row of cells is one word of cell characters"},
        // A grid no taller than the scene: 15 rows of 64 px; the 16th is refused on its line.
        {tallGrid(16), "B.board:17: a grid has at most 15 rows"},
        {tallGrid(10000), "B.board:17: a grid has at most 15 rows"},
        // Positions past any whole cell: 1e300 + 64 is 1e300, every cell of the grid one.
        {"cells 1e300 1e300\n  o\n  #\n",
         "B.board:1: the grid's top-left cell 1e300 1e300 is not a finite cell"},
        {"cells 0 -1e15\n  #\n", "B.board:1: the grid's top-left cell 0 -1e15 is not a finite cell"},
        {"objects\n  Qcoin 1e300 0\n  Qgranada 2e300 0\ncells 0 192\n  #\n",
         "B.board:2: Qcoin at 1e+300 0 is not on a finite cell"},
        // Numbers that are no numbers: the grid's position, a piece's, a setting.
        {"cells nan nan\n  #\n", "B.board:1: 'cells' needs the position of the grid's top-left cell: cells X Y"},
        {"cells 0 inf\n  #\n", "B.board:1: 'cells' needs the position of the grid's top-left cell: cells X Y"},
        // Refill gems fall in a cell at a time from above the scene and would never line up.
        {"cells 0 .92\n  o\n  #\n",
         "B.board:1: the grid's rows stand on whole cells of 64 px from the top of the scene: Y .92 is not one"},
        {"cells 0 200\n  o\n  #\n",
         "B.board:1: the grid's rows stand on whole cells of 64 px from the top of the scene: Y 200 is not one"},
        {"objects\n  QpanelPuntos nan 2\n", "B.board:2: QpanelPuntos needs a position: QpanelPuntos X Y [field=value ...]"},
        {"objects\n  QpanelPuntos 1 2 objetivo=nan\n", "B.board:2: expected field=value, found 'objetivo=nan'"},
        {"cells 0 0\n  key Z Qgema tipo=-inf\n", "B.board:2: expected field=value, found 'tipo=-inf'"},
        {"cells 0 0\n  key Z Qgema tipo=1e999\n", "B.board:2: expected field=value, found 'tipo=1e999'"},
        // Nothing to play: an empty file, comments alone, no grid.
        {"", "B.board:1: no board here: expected 'objects' or 'cells'"},
        {"# nothing yet\n\n# still nothing\n", "B.board:3: no board here: expected 'objects' or 'cells'"},
        {"objects\n  QparametrosIniciales 0 0\n", "B.board:2: a board needs its grid: 'cells X Y' and its rows"},
        {"cells 0 192\n  key Z Qgema\n", "B.board:2: a board needs its grid: 'cells X Y' and its rows"},
        // One piece per cell, from the grid or placed as an object.
        {"cells 0 192\n  o\n  #\nobjects\n  Qgema 0 192\n",
         "B.board:5: Qgema on the cell of Qgema (B.board:2); one piece per cell"},
        {"objects\n  Qcoin 64 100\n  Qgranada 70 110\ncells 0 192\n  #\n",
         "B.board:3: Qgranada on the cell of Qcoin (B.board:2); one piece per cell"},
    };
    // Scene and error are new for each case, so nothing that a refused file left behind can reach
    // the next one.
    for (const auto& c : cases) {
        platform::SceneDefinition scene;
        std::string error;
        EXPECT_FALSE(menus::parseBoardFile(c.text, "B.board", types, scene, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// What an editor may write around the same board: a byte-order mark at the start, lines that
// end in "\r\n" or in "\r" alone. Each reads as the board written with "\n", line numbers
// included.
TEST(BoardFiles, AByteOrderMarkAndAnyLineEndReadAsTheSameBoard) {
    platform::TypeRegistry types;
    menus::registerTypes(types);
    // Comments, a blank line and a second objects section are mixed in so that a slip in line
    // counting shows in the origins below.
    const std::string lines[] = {"# a board",   "objects",    "  QparametrosIniciales 0 0",
                                 "",            "cells 0 192", "  key T QexplotaContador contadorExplosion=4",
                                 "  oT # row",  "  ##",        "objects",
                                 "  QpanelPuntos 16 12 explosiones=9"};
    auto written = [&](const std::string& start, const std::string& end) {
        std::string text = start;
        for (const std::string& l : lines) text += l + end;
        return text;
    };
    // Flattens a scene to text, one object a line in creation order, so two scenes compare as
    // strings and a failure prints both. The settings must hold numbers: std::get throws on
    // another type.
    auto describe = [](const platform::SceneDefinition& scene) {
        std::string out;
        for (const platform::PlacedObject& o : scene.objects) {
            out += o.type + " " + platform::formatNumber(o.x) + " " + platform::formatNumber(o.y) + " " +
                   o.origin;
            for (const auto& [field, value] : o.settings)
                out += " " + field + "=" + platform::formatNumber(std::get<double>(value));
            // Tells whether an init is present, not the amount it sets. The panel's explosiones=9
            // shows up here and not among its settings.
            out += o.init ? " (sets the moves)\n" : "\n";
        }
        return out;
    };
    platform::SceneDefinition plain;
    std::string error;
    ASSERT_TRUE(menus::parseBoardFile(written("", "\n"), "B.board", types, plain, error)) << error;
    // The plain reading is held against a literal first; otherwise the variants below could all
    // agree on the same mistake. The floor row comes before the row above it, at y 192 + 64 = 256.
    EXPECT_EQ(describe(plain),
              "QparametrosIniciales 0 0 B.board:3\n"
              "Qsuelo 0 256 B.board:8\nQsuelo 64 256 B.board:8\n"
              "Qgema 0 192 B.board:7\nQexplotaContador 64 192 B.board:7 contadorExplosion=4\n"
              "QpanelPuntos 16 12 B.board:10 (sets the moves)\n");
    const struct {
        const char* what;
        std::string start, end;
    } cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF", "\n"},
        {"CR LF", "", "\r\n"},
        {"CR alone", "", "\r"},
        {"a byte-order mark and CR alone", "\xEF\xBB\xBF", "\r"},
    };
    for (const auto& c : cases) {
        platform::SceneDefinition scene;
        ASSERT_TRUE(menus::parseBoardFile(written(c.start, c.end), "B.board", types, scene, error))
            << c.what << ": " << error;
        EXPECT_EQ(describe(scene), describe(plain)) << c.what;
    }
    // A fault is still told on its own line.
    platform::SceneDefinition scene;
    EXPECT_FALSE(menus::parseBoardFile("\xEF\xBB\xBF" "cells 0 192\r  oo\r\r  #x\r", "B.board", types,
                                       scene, error));
    EXPECT_EQ(error, "B.board:4: unknown cell 'x' (no key for it)");
}

// The tallest grid the scene holds, 15 rows, builds with every piece on its own cell.
TEST(BoardFiles, AGridOfFifteenRowsBuilds) {
    BoardGame game;
    // at() works from gridY, which must match the file's cells line; left at 192 it would look
    // three rows too low.
    game.gridY = 0;
    std::string text = "objects\n  QparametrosIniciales 0 0\ncells 0 0\n";
    for (int r = 0; r < 14; ++r) text += "  oooooooooo\n";
    game.load(text + "  ##########\n");
    // 14 rows of gems and one of floor, ten cells each. The floor cells count as pieces. With 150
    // pieces and a piece found on each of the 150 cells, no two can share one.
    EXPECT_EQ(core::pieceCount(*game.rt), 150);
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 10; ++c) EXPECT_NE(game.at(c, r), nullptr) << c << " " << r;
}

TEST(BoardFiles, TheModePanelMustMatchTheRecord) {
    platform::TypeRegistry types;
    menus::registerTypes(types);
    const struct {
        const char* scene;
        const char* panel;  // "" for none
        const char* error;  // "" when the board is right
    } cases[] = {
        {"Nivel9", "QpanelExplosiones", ""},
        {"Nivel3", "Qtiempo", ""},
        {"Nivel3", "QpanelExplosiones", "B.board:3: Nivel3 plays mode 1 with the panel Qtiempo, not QpanelExplosiones"},
        {"Nivel26", "", "B.board: Nivel26 plays mode 4 and needs its panel QexplosionesSurvivor"},
        {"Competicion3", "QexplosionesSurvivor", ""},
        {"Desafio2", "", ""},
        {"Desafio2", "Qtiempo", "B.board:3: Desafio2 has no mode of its own, but the file places Qtiempo"},
    };
    for (const auto& c : cases) {
        std::string text = "objects\n  QparametrosIniciales 0 0\n";
        // An empty panel name starts with the terminating zero, so no panel line is written.
        if (*c.panel) text += std::string("  ") + c.panel + " 228 12\n";
        text += "cells 0 832\n  #\n";
        platform::SceneDefinition scene;
        scene.name = c.scene;
        std::string error;
        // The parser accepts a panel whatever the scene's name; the mismatch is found by the
        // record check, so parsing must succeed first.
        ASSERT_TRUE(menus::parseBoardFile(text, "B.board", types, scene, error)) << error;
        EXPECT_EQ(menus::checkBoardAgainstRecord(scene, "B.board", error), *c.error == 0)
            << c.scene << " " << c.panel;
        if (*c.error) {
            EXPECT_EQ(error, c.error);
        }
    }
}

TEST(BoardFiles, ABrokenFileLeavesItsBoardOnTheStandardLayout) {
    TempFolder folder;
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before addBoardScenes reads it.
    std::ofstream(folder.path() / "Nivel9.board") << "objects\n  Qnada 1 1\n";
    platform::TypeRegistry types;
    menus::registerTypes(types);
    platform::SceneList scenes;
    std::vector<std::string> problems;
    menus::addBoardScenes(scenes, types, folder.str(), {"Nivel9"}, problems);
    // Asserted because the next line reads problems[0].
    ASSERT_EQ(problems.size(), 1u);
    // Searched for within the message, so the temporary folder's path in front of the file name
    // does not matter.
    EXPECT_NE(problems[0].find("Nivel9.board:2: unknown object type 'Qnada'"), std::string::npos);
    EXPECT_EQ(scenes.size(), 1);
    // The broken file places no valid object, so more than 90 objects can only come from the
    // standard layout; an empty scene would fail here.
    EXPECT_GT(scenes.at(0).objects.size(), 90u);
}

}  // namespace
}  // namespace vorlen::testing
