#pragma once
// A match as the game posts it with its score: enough to play it again, frame by frame, on the
// server. The score stands only if the match played again ends with exactly that score.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/input.hpp"

namespace vorlen::server {

// What a post may hold at most. A real match of half an hour at 30 frames a second is 54000
// frames; a tap every frame of it would be far more events than any player makes.
struct PostLimits {
    long maxFrames = 54000;
    size_t maxEvents = 20000;
    size_t maxInputBytes = 200 * 1024;
};

struct MatchPost {
    std::string version;  // the game's version that played it
    std::string ticket;   // the ticket the server dealt the match with
    // The board scene (Nivel12, Competicion3, Desafio5), the seed and the hand-off come from
    // the ticket; a post may name them, and then they must be the ticket's.
    std::string board;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string lang = "es";
    // The board's hand-off as the game wrote it to PARTIDA (objetivoPuntos, numTipo, ...).
    std::map<std::string, double> handoff;
    bool handoffGiven = false;
    int booster = 0;  // the booster bought, 1 to 5, or 0 for none
    std::vector<platform::InputEvent> input;
    std::string inputText;  // the input as posted, in the input-script format
    double score = 0;       // puntos when the end screen opened
};

// Reads a post's JSON object. False with a reason the game can log; every field is checked
// for its type and bounds.
bool parseMatchPost(const nlohmann::json& body, const PostLimits& limits, MatchPost& out,
                    std::string& reason);

// Why the hand-off a post names is not its ticket's, or empty when it is the same.
std::string handoffDifference(const std::map<std::string, double>& posted,
                              const std::map<std::string, double>& dealt);

}  // namespace vorlen::server
