#pragma once
// One match of the lab: the game headless as the runner builds it, with a fresh save folder,
// the board handed over as `--play` does, a fixed seed and the language "en", played frame by
// frame by a player through taps and swipes on the screen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lab/players.hpp"
#include "menus/headless_match.hpp"
#include "platform/input.hpp"
#include "platform/runtime.hpp"

namespace vorlen::lab {

// What every match shares: the assets and the game's scenes, loaded once.
using LabAssets = menus::GameAssets;

struct MatchResult {
    int puntos = 0;
    double objetivoPuntos = 0;
    long frames = 0;
    bool ended = false;    // an end screen opened
    bool stalled = false;  // no end screen and nothing to do for StallDetector::kStallFrames
    bool capped = false;   // the frame limit came first
    int moves = 0;         // moves the player made
    std::vector<platform::InputEvent> input;  // every event played, as a recorded session
};

// Plays `board` with `seed` to its end screen, a stall or `frameLimit` frames. False with
// `error` when the board is no board of the game.
bool playMatch(const LabAssets& assets, const std::string& board, std::uint64_t seed,
               const Player& player, long frameLimit, MatchResult& result, std::string& error);

// Plays the scene the runtime has started, as playMatch does once the board is built.
void driveMatch(platform::Runtime& rt, const Player& player, long frameLimit, MatchResult& result);

}  // namespace vorlen::lab
