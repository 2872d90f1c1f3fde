#pragma once
// The four boards as the server works them out from a player's verified matches, by the
// rules of the ranking screen, and the answer to a load in the fields the game reads.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/config.hpp"
#include "server/storage.hpp"

namespace vorlen::server {

// Campaign boards that count on the campaign board: 1 to 49.
inline constexpr int kCampaignBoardsCounted = 49;

// The player's score on each board, from the best of the player's verified matches per
// board; a board with nothing proved is left out:
// - challenge: the best score of any challenge board;
// - rank: the level of the experience the verified matches added up to;
// - campaign: the best stars of boards 1 to 49 added up, times that level;
// - competition: the best score of each competition added up, times that level.
std::map<std::string, double> boardsFromBests(const platform::GameConfig& ids,
                                              const std::map<std::string, BoardBest>& bests);

// The answer to a load, as the game's loader reads it: "id" 1004, "leaderboardid",
// "numentries", and "Player", "Playerid" and "Score" followed by the entry's index from 0.
nlohmann::json loadAnswer(const std::string& board, const std::vector<BoardEntry>& entries);

}  // namespace vorlen::server
