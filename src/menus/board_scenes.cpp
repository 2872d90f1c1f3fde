#include "menus/board_scenes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

#include "content/board_look.hpp"
#include "content/catalogue.hpp"
#include "core/board_geometry.hpp"
#include "core/match_state.hpp"
#include "core/present/gem_pictures.hpp"
#include "match/hud_layout.hpp"
#include "match/restart_exit.hpp"
#include "platform/numbers.hpp"
#include "platform/runtime.hpp"

namespace vorlen::menus {

namespace {

using platform::PlacedObject;
using platform::SceneDefinition;
using platform::Value;

// The mission panels of the standard layout stand in the strip under the board, left of the
// scimitar tool.
constexpr double kMissionPanelX = 16, kMissionPanelY = 852, kMissionPanelSpacing = 150;

// The supply pipe of supply boards comes down from above the screen right of the mode panel
// and runs into it: its mouth, 128 px left of where it is placed, meets the panel's right edge.
constexpr platform::Point kTuberiaSuministros{576, -24};

// The campaign record of a board scene named "Nivel" followed by its number, or nullptr.
const content::Nivel* levelOfScene(const std::string& name) {
    for (const content::Nivel& n : content::levels())
        if (name == "Nivel" + std::to_string(n.numero)) return &n;
    return nullptr;
}

const char* const kModePanelTypes[6] = {"QpanelExplosiones", "Qtiempo",          "QpanelPorcentaje",
                                     "QpanelSuministros", "QexplosionesSurvivor", "QtiempoSurvivor"};

struct KeyPiece {
    std::string type;  // empty: no piece
    std::vector<std::pair<std::string, Value>> settings;
};

std::map<char, KeyPiece> builtInKeys() {
    return {{'.', {}},
            {'#', {"Qsuelo", {}}},
            {'o', {"Qgema", {}}},
            {'G', {"Qgranada", {}}},
            {'$', {"Qcoin", {}}},
            {'S', {"Qpiedra", {}}},
            {'B', {"QexplotaContador", {}}},
            {'*', {"QestrellaBloque", {}}},
            {'%', {"QestrellaBloque2", {}}},
            {'U', {"Qsuministro", {}}}};
}

// Comments start with '#'. In the grid '#' is also the floor cell, so there a comment is a
// '#' standing as a word of its own after a row or before a blank: "# like this",
// "##### # like this". A line that is only "#" is a row of one floor cell.
std::string stripComment(const std::string& line, bool inGrid) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '#') continue;
        if (!inGrid) return line.substr(0, i);
        const bool startsWord = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
        const bool blankAfter = i + 1 < line.size() && (line[i + 1] == ' ' || line[i + 1] == '\t');
        const bool wordsBefore = line.find_first_not_of(" \t") < i;
        if (startsWord && (blankAfter || (i + 1 == line.size() && wordsBefore)))
            return line.substr(0, i);
    }
    return line;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// "nan", "inf" or a number past the range of a real: no value a board may hold.
bool isNonFiniteNumber(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && !std::isfinite(value);
}

// "name=value": a number where the value reads as one, else a text.
bool parseSetting(const std::string& word, std::pair<std::string, Value>& out) {
    const auto eq = word.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    const std::string value = word.substr(eq + 1);
    if (isNonFiniteNumber(value)) return false;
    double number = 0;
    if (platform::parseReal(value, number))
        out = {word.substr(0, eq), number};
    else
        out = {word.substr(0, eq), value};
    return true;
}

// The moves a file sets are a count the match starts with: a whole number, and at least one.
// A match ends on moves when a close of a move finds none left, exactly 0; from a start of 0
// or below, the count only ever goes further down and that end never comes. Empty when the
// setting is good, else why not.
std::string movesProblem(const std::string& word, const std::pair<std::string, Value>& setting) {
    if (setting.first != "explosiones" || !std::holds_alternative<double>(setting.second))
        return "";
    const double moves = std::get<double>(setting.second);
    if (moves != std::floor(moves) || std::abs(moves) > std::numeric_limits<int>::max())
        return "explosiones counts moves: '" + word + "'";
    if (moves < 1) return "explosiones starts the match with 1 move or more: '" + word + "'";
    return "";
}

// A grid taller than the board scene could never be seen whole, and would only make the
// building of the scene long: at most as many rows as the scene's 960 px hold.
constexpr int kMaxGridRows = static_cast<int>(platform::Runtime::kScreenHeight / core::kCellSize);

// Positions of pieces count cells in whole numbers: past this many pixels from the scene's
// origin a cell's number no longer fits an int, and a step of one cell may not change the
// position at all (1e300 + 64 is 1e300).
constexpr double kFarthestCellPx = core::kCellSize * std::numeric_limits<int>::max();

bool isFiniteCell(double x, double y) {
    return std::abs(x) <= kFarthestCellPx && std::abs(y) <= kFarthestCellPx;
}

// The lines of a text, whichever line ends it uses: "\n", "\r\n" or "\r" alone.
bool nextLine(const std::string& text, size_t& at, std::string& line) {
    if (at >= text.size()) return false;
    const size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) {
        line = text.substr(at);
        at = text.size();
        return true;
    }
    line = text.substr(at, end - at);
    at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    return true;
}

// A setting of the match rather than of the object: the moves sentinel.
void attachSettings(PlacedObject& placed, std::vector<std::pair<std::string, Value>> settings) {
    for (auto& s : settings) {
        if (s.first == "explosiones" && std::holds_alternative<double>(s.second)) {
            const int moves = platform::nearestInt(std::get<double>(s.second));
            auto before = placed.init;
            placed.init = [moves, before](platform::Object& o) {
                if (before) before(o);
                core::matchState(o.rt()).explosiones = moves;
            };
        } else {
            placed.settings.push_back(std::move(s));
        }
    }
}

}  // namespace

bool parseBoardFile(const std::string& text, const std::string& fileName,
                    const platform::TypeRegistry& types, SceneDefinition& out,
                    std::string& error) {
    // A UTF-8 byte-order mark, as some editors write at the start, is no part of the board.
    const std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    size_t next = std::string_view(text).substr(0, 3) == kByteOrderMark ? kByteOrderMark.size() : 0;
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& message) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    enum Section { None, Objects, Cells } section = None;
    std::map<char, KeyPiece> keys = builtInKeys();
    double gridX = 0, gridY = 0;
    struct Row {
        std::string cells;
        int line;
    };
    std::vector<Row> rows;
    std::vector<PlacedObject> before, after;
    bool cellsSeen = false;
    int gemsLine = 0, tintLine = 0;
    std::vector<int> gemPictures;

    // The pieces of the grid, created bottom row first; each column must rest on a floor cell.
    auto flushCells = [&]() {
        std::map<int, std::pair<int, std::string>> lowest;  // column -> (row line, type)
        std::vector<PlacedObject> pieces;
        for (size_t r = rows.size(); r-- > 0;) {
            const Row& row = rows[r];
            for (size_t c = 0; c < row.cells.size(); ++c) {
                const KeyPiece& p = keys.at(row.cells[c]);
                if (p.type.empty()) continue;
                const int column = static_cast<int>(c);
                if (!lowest.count(column)) lowest[column] = {row.line, p.type};
                PlacedObject placed;
                placed.type = p.type;
                placed.x = gridX + column * core::kCellSize;
                placed.y = gridY + static_cast<double>(r) * core::kCellSize;
                placed.origin = fileName + ":" + std::to_string(row.line);
                attachSettings(placed, p.settings);
                pieces.push_back(std::move(placed));
            }
        }
        for (const auto& [column, where] : lowest) {
            if (where.second != "Qsuelo") {
                lineNumber = where.first;
                return fail("column " + std::to_string(column + 1) + ": its lowest piece, " +
                            where.second + ", does not rest on a floor cell (#)");
            }
        }
        for (auto& p : pieces) before.push_back(std::move(p));
        return true;
    };

    while (nextLine(text, next, line)) {
        ++lineNumber;
        const std::vector<std::string> w = words(stripComment(line, section == Cells));
        if (w.empty()) continue;
        if (w[0] == "objects") {
            if (w.size() != 1) return fail("'objects' stands alone on its line");
            if (section == Cells && !flushCells()) return false;
            section = Objects;
            continue;
        }
        // The board's look: lines of their own in any section, the grid's included.
        if (w[0] == "gems" || w[0] == "tint") {
            int& seen = w[0] == "gems" ? gemsLine : tintLine;
            if (seen != 0)
                return fail("a board has one '" + w[0] + "' line (the first is line " +
                            std::to_string(seen) + ")");
            seen = lineNumber;
            const std::vector<std::string> values(w.begin() + 1, w.end());
            std::string why;
            if (w[0] == "gems" ? !content::parseGemPictures(values, gemPictures, why)
                               : !content::parseTint(values, out.backgroundTint, why))
                return fail(why);
            continue;
        }
        if (w[0] == "cells") {
            if (cellsSeen) return fail("a board has one grid of cells");
            if (w.size() != 3 || !platform::parseReal(w[1], gridX) ||
                !platform::parseReal(w[2], gridY))
                return fail("'cells' needs the position of the grid's top-left cell: cells X Y");
            if (!isFiniteCell(gridX, gridY))
                return fail("the grid's top-left cell " + w[1] + " " + w[2] + " is not a finite cell");
            // New pieces fall in from a cell above the scene, a whole cell at a time: rows off
            // that step would take pieces that never line up with the grid.
            if (std::fmod(gridY, core::kCellSize) != 0)
                return fail("the grid's rows stand on whole cells of " +
                            platform::formatNumber(core::kCellSize) +
                            " px from the top of the scene: Y " + w[2] + " is not one");
            section = Cells;
            cellsSeen = true;
            continue;
        }
        if (section == None) return fail("expected 'objects' or 'cells' first");
        if (section == Objects) {
            if (!types.known(w[0])) return fail("unknown object type '" + w[0] + "'");
            PlacedObject placed;
            placed.type = w[0];
            if (w.size() < 3 || !platform::parseReal(w[1], placed.x) ||
                !platform::parseReal(w[2], placed.y))
                return fail(w[0] + " needs a position: " + w[0] + " X Y [field=value ...]");
            std::vector<std::pair<std::string, Value>> settings;
            for (size_t i = 3; i < w.size(); ++i) {
                std::pair<std::string, Value> s;
                if (!parseSetting(w[i], s)) return fail("expected field=value, found '" + w[i] + "'");
                if (const std::string why = movesProblem(w[i], s); !why.empty()) return fail(why);
                settings.push_back(std::move(s));
            }
            placed.origin = fileName + ":" + std::to_string(lineNumber);
            attachSettings(placed, std::move(settings));
            (cellsSeen ? after : before).push_back(std::move(placed));
            continue;
        }
        // The grid.
        if (w[0] == "key") {
            if (w.size() < 3 || w[1].size() != 1)
                return fail("'key' needs one character and a type: key C Type [field=value ...]");
            if (!types.known(w[2])) return fail("unknown object type '" + w[2] + "'");
            KeyPiece p{w[2], {}};
            for (size_t i = 3; i < w.size(); ++i) {
                std::pair<std::string, Value> s;
                if (!parseSetting(w[i], s)) return fail("expected field=value, found '" + w[i] + "'");
                if (const std::string why = movesProblem(w[i], s); !why.empty()) return fail(why);
                p.settings.push_back(std::move(s));
            }
            keys[w[1][0]] = std::move(p);
            continue;
        }
        if (w.size() != 1) return fail("a row of cells is one word of cell characters");
        if (w[0].size() > static_cast<size_t>(core::kBoardColumns))
            return fail("a row has at most " + std::to_string(core::kBoardColumns) + " cells");
        for (char c : w[0])
            if (!keys.count(c)) return fail(std::string("unknown cell '") + c + "' (no key for it)");
        if (rows.size() == static_cast<size_t>(kMaxGridRows))
            return fail("a grid has at most " + std::to_string(kMaxGridRows) + " rows");
        rows.push_back({w[0], lineNumber});
    }
    if (section == Cells && !flushCells()) return false;
    // An empty file or one of comments alone would give a scene with nothing in it, not even
    // a way back; a board without a grid has nothing to play.
    lineNumber = std::max(lineNumber, 1);
    if (section == None) return fail("no board here: expected 'objects' or 'cells'");
    if (!cellsSeen || rows.empty()) return fail("a board needs its grid: 'cells X Y' and its rows");
    // One piece per cell: pieces stacked on one cell would each push the others up, over and
    // over, when the board is built.
    std::set<std::string> pieceTypes;
    for (const auto& [c, piece] : keys)
        if (!piece.type.empty()) pieceTypes.insert(piece.type);
    std::map<std::pair<long, long>, const PlacedObject*> taken;
    for (const auto* list : {&before, &after})
        for (const PlacedObject& p : *list) {
            if (!pieceTypes.count(p.type)) continue;
            if (!isFiniteCell(p.x, p.y)) {
                error = p.origin + ": " + p.type + " at " + platform::formatRealExact(p.x) + " " +
                        platform::formatRealExact(p.y) + " is not on a finite cell";
                return false;
            }
            const std::pair<long, long> cell{std::lround(p.x / core::kCellSize),
                                             std::lround(p.y / core::kCellSize)};
            const auto [at, fresh] = taken.emplace(cell, &p);
            if (!fresh) {
                error = p.origin + ": " + p.type + " on the cell of " + at->second->type + " (" +
                        at->second->origin + "); one piece per cell";
                return false;
            }
        }
    if (gemsLine != 0) {
        // A board of the game shows every colour it plays, each in a picture of its own.
        if (const auto row = content::settingsRow(out.name);
            row && static_cast<int>(gemPictures.size()) != row->maxColores + 1) {
            lineNumber = gemsLine;
            return fail(out.name + " plays " + std::to_string(row->maxColores + 1) +
                        " gem colours, but 'gems' names " + std::to_string(gemPictures.size()) +
                        " pictures");
        }
        out.onBuild = [gemPictures](platform::Runtime& rt) { core::setGemPictures(rt, gemPictures); };
    }
    out.objects = std::move(before);
    for (auto& p : after) out.objects.push_back(std::move(p));
    return true;
}

bool checkBoardAgainstRecord(const SceneDefinition& scene, const std::string& fileName,
                             std::string& error) {
    const std::optional<int> mode = content::tipoJuegoOfScene(scene.name);
    std::string found;
    std::string where = fileName + ":0";
    for (const PlacedObject& o : scene.objects)
        for (const char* panel : kModePanelTypes)
            if (o.type == panel) {
                if (!found.empty()) {
                    error = o.origin + ": a second mode panel, " + o.type + " after " + found;
                    return false;
                }
                found = o.type;
                where = o.origin;
            }
    const std::string expected = mode ? kModePanelTypes[*mode] : "";
    if (found == expected) return true;
    if (expected.empty())
        error = where + ": " + scene.name + " has no mode of its own, but the file places " + found;
    else if (found.empty())
        error = fileName + ": " + scene.name + " plays mode " + std::to_string(*mode) +
                " and needs its panel " + expected;
    else
        error = where + ": " + scene.name + " plays mode " + std::to_string(*mode) +
                " with the panel " + expected + ", not " + found;
    return false;
}

SceneDefinition standardBoard(const std::string& sceneName) {
    SceneDefinition scene;
    scene.name = sceneName;
    scene.backgroundColour = platform::Colour{24, 18, 52};
    scene.background = "Qspr_fondoTablero";
    auto add = [&](const std::string& type, double x, double y) -> PlacedObject& {
        PlacedObject p;
        p.type = type;
        p.x = x;
        p.y = y;
        p.origin = sceneName + " (standard layout)";
        scene.objects.push_back(std::move(p));
        return scene.objects.back();
    };
    add("QparametrosIniciales", 0, 0);
    add("QpanelPuntos", match::kPanelPuntos.x, match::kPanelPuntos.y);
    add("QbarraPuntos", match::kBarraPuntos.x, match::kBarraPuntos.y);
    if (auto moves = content::movesSentinel(sceneName)) {
        // The sentinel rides on the last object placed before the mode panel, so on a board
        // whose mode counts moves (a moves survivor that also carries a sentinel, as 32 and
        // 49) the panel's amount, the moves its pop-up promises, wins.
        attachSettings(scene.objects.back(), {{"explosiones", double(*moves)}});
    }
    if (auto mode = content::tipoJuegoOfScene(sceneName))
        add(kModePanelTypes[*mode], match::kModePanel.x, match::kModePanel.y);
    if (auto misiones = content::missionsOfScene(sceneName)) {
        const char* const panels[3] = {"QmisionColor", "QmisionColor2", "QmisionColor3"};
        int slot = 0;
        for (int k = 1; k <= 3; ++k)
            if ((*misiones)[k - 1]) {
                add(panels[k - 1], kMissionPanelX + slot * kMissionPanelSpacing, kMissionPanelY);
                ++slot;
            }
    }
    // Supply boards: an exit under every column, so that every supply that sinks through the
    // floor is delivered. Their floor stands a row higher, so that the exits take the row the
    // floor leaves and stay clear of the buttons under the board.
    const bool suministros = content::tipoJuegoOfScene(sceneName) == std::optional<int>(3);
    const int gemRows = suministros ? core::kGemRows - 1 : core::kGemRows;
    const double floorY = core::kFirstRowY + gemRows * core::kCellSize;
    for (int c = 0; c < core::kBoardColumns; ++c) add("Qsuelo", c * core::kCellSize, floorY);
    for (int r = gemRows - 1; r >= 0; --r)
        for (int c = 0; c < core::kBoardColumns; ++c)
            add("Qgema", c * core::kCellSize, core::kFirstRowY + r * core::kCellSize);
    if (suministros)
        for (int c = 0; c < core::kBoardColumns; ++c)
            add("object76", c * core::kCellSize, floorY + core::kCellSize);
    add("Qrestart", match::kRestart.x, match::kRestart.y);
    // A board that starts paused holds its tutorial, which releases the pause at its last
    // page; board 1 explains the game over four pages.
    if (const content::Nivel* nivel = levelOfScene(sceneName); nivel != nullptr && nivel->pausado) {
        PlacedObject& tutorial = add(nivel->numero == 1 ? "Qtutorial1" : "Qtutorial2", 320, 512);
        if (!nivel->tutorialImagen.empty())
            tutorial.settings.push_back({"sprite", std::string(nivel->tutorialImagen)});
    }
    for (const content::Competicion& c : content::competitions())
        if (c.escena == sceneName && c.limiteSurvivor) add("limiteSurvivorC5", 0, 0);
    if (sceneName.rfind("Desafio", 0) == 0) add("QexitDesafio", match::kExitDesafio.x, match::kExitDesafio.y);
    if (suministros) add("QtuberiaSuministros", kTuberiaSuministros.x, kTuberiaSuministros.y);
    return scene;
}

void addBoardScenes(platform::SceneList& scenes, const platform::TypeRegistry& types,
                    const std::string& boardDir, const std::vector<std::string>& names,
                    std::vector<std::string>& problems) {
    for (const std::string& name : names) {
        SceneDefinition scene = standardBoard(name);
        const std::string path = boardDir + "/" + name + ".board";
        std::ifstream file(path, std::ios::binary);
        if (file) {
            std::stringstream text;
            text << file.rdbuf();
            SceneDefinition parsed;
            parsed.name = name;
            parsed.background = scene.background;
            parsed.backgroundColour = scene.backgroundColour;
            std::string error;
            if (parseBoardFile(text.str(), path, types, parsed, error) &&
                checkBoardAgainstRecord(parsed, path, error))
                scene = std::move(parsed);
            else
                problems.push_back(error + " (the board plays its standard layout)");
        }
        scenes.add(std::move(scene));
    }
}

}  // namespace vorlen::menus
