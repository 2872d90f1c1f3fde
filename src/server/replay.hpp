#pragma once
// Plays a posted match again headless, with the game's own object types and boards, and says
// how it ended. Nothing of it reads the server's state: it can run in a worker process.

#include <string>

#include "menus/headless_match.hpp"
#include "server/match_post.hpp"

namespace vorlen::server {

// The assets and the game's scenes, loaded once and shared by every replay.
using ReplayAssets = menus::GameAssets;

struct ReplayResult {
    bool ended = false;  // an end screen opened within the frame limit
    double puntos = 0;   // when the end screen opened
    double estrellas = 0;       // a campaign board's rating
    double experience = 0;      // what the match added to the experience
    long frames = 0;
    std::string error;  // the board or its hand-off could not be set up
};

// Frames played after the end screen opens, for a campaign board's rating to come: it opens
// 105 frames after the end screen.
inline constexpr long kRatingFrames = 120;

ReplayResult replayMatch(const ReplayAssets& assets, const MatchPost& post, long frameLimit);

}  // namespace vorlen::server
