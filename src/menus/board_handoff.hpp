#pragma once
// The hand-off of a board's settings through the save file, as the pop-ups and the challenge
// play button write it before the board's scene starts.

#include <map>
#include <string>

#include "core/match_state.hpp"
#include "platform/game_services.hpp"
#include "platform/ini_file.hpp"
#include "platform/runtime.hpp"

namespace vorlen::menus {

// Writes PARTIDA for the board NAME from its record: a campaign board writes its target, mode
// amount and missions; a competition its amount and the best score so far; a challenge board
// the challenge record as its target, and the chosen challenge becomes `numNivel`. False with
// `error` when NAME is no board of the game.
bool handOverBoard(platform::Runtime& rt, const std::string& name, std::string& error);

// The two forms of the hand-off, from the match values the map or the selection screen set:
// a campaign board's target, mode amount and three missions; a competition's amount and target.
// Each opens the save file, writes and closes it.
// The match record of a board's scene as it is built: its name and the hand-off values it reads
// (all of them for a campaign board, numTipo and objetivoPuntos for a competition, the target
// for a challenge). False for a scene that is no board.
bool boardStarting(platform::Runtime& rt, platform::MatchRecord& match);
// True once the board's end screen has opened, with the score and the booster bought.
bool boardEnded(platform::Runtime& rt, platform::MatchRecord& match);

// The values the hand-off of board NAME writes to PARTIDA, by key, with `record` as the
// competition's or the challenges' record; what the score server gives with a board's ticket.
// False when NAME is no board of the game.
bool handoffValues(const std::string& name, double record, std::map<std::string, double>& out);
// Writes a ticket's hand-off into PARTIDA, as the board's scene is built: only the keys a board
// reads, so that the board plays with the values the score server will replay it with.
void writeTicketHandoff(platform::IniStore& saves, const std::map<std::string, double>& handoff);

void writeBoardHandoff(platform::IniStore& saves, const core::MatchState& s);
void writeCompetitionHandoff(platform::IniStore& saves, const core::MatchState& s);

}  // namespace vorlen::menus
