#pragma once
// Board scenes from board files: a text file per board that a person can read and edit, with
// the board's objects in their order of creation and its grid of cells drawn as characters.
//
//   # comments run to the end of the line (in the grid, a '#' standing alone as a word)
//   objects                              objects, created in the order listed
//     QparametrosIniciales 0 0
//     QpanelExplosiones 400 16 explosiones=10000
//   cells 0 192                          the grid; its top-left cell at (0, 192)
//     key B QexplotaContador contadorExplosion=10
//     oooooooooo                         one row of cells, top row first
//     ##########
//   objects                              more objects after the pieces
//   gems red white yellow                the board's look, in any section: the picture of
//   tint 255 115 150                     each gem colour, the tint over the background
//
// Built-in cell characters: '.' empty, '#' floor cell, 'o' gem, 'G' grenade, '$' coin,
// 'S' stone, 'B' counter-bomb, '*' one-life star block, '%' two-life star block, 'U' supply;
// `key` lines add or replace characters. The pieces are created bottom row first, so that
// each column rests on what is already there. `explosiones=N` on any object sets the match's
// moves to N, a whole number of 1 or more, right after that object is created (the moves
// sentinel of boards that do not count moves). A grid has at most 15 rows, as many as the
// scene holds. Lines may end in "\n", "\r\n" or "\r"; a UTF-8 byte-order mark at the start is
// passed over.

#include <string>
#include <vector>

#include "platform/scene.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::menus {

// Reads a board file into a scene definition. False with `error` as "FILE:LINE: message" on
// an unknown type or character, a bad line, a grid of more than 15 rows, a position past any
// whole cell, a column whose lowest piece does not rest on a floor cell, or a `gems` line that names other than one picture per colour of the board's
// settings row (`out.name` selects the row).
bool parseBoardFile(const std::string& text, const std::string& fileName,
                    const platform::TypeRegistry& types, platform::SceneDefinition& out,
                    std::string& error);
// Checks a parsed board against the board's record: the mode panel it holds must be the one
// of the board's mode. False with `error` as "FILE:LINE: message".
bool checkBoardAgainstRecord(const platform::SceneDefinition& scene, const std::string& fileName,
                             std::string& error);
// The layout a board scene has when it has no file of its own: built from its record.
platform::SceneDefinition standardBoard(const std::string& sceneName);

// Adds every board scene: its file from `boardDir` where there is one (NAME.board), the
// standard layout otherwise. A file that fails its checks is reported in `problems` and the
// board plays its standard layout.
void addBoardScenes(platform::SceneList& scenes, const platform::TypeRegistry& types,
                    const std::string& boardDir, const std::vector<std::string>& names,
                    std::vector<std::string>& problems);

}  // namespace vorlen::menus
