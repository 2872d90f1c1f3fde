/*
 * Turns a player's best results into one score per leaderboard, and packs leaderboard entries into
 * the JSON of a load answer. Experience and the challenge maximum come from a pass over every
 * entry, while stars and competition points are looked up by the same keys the save file uses. The
 * level is worked out after the sums because two of the boards multiply by it.
 */
#include "server/boards.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/game_services.hpp"
#include "progress/ranks.hpp"
#include "progress/save_file.hpp"

namespace vorlen::server {

std::map<std::string, double> boardsFromBests(const platform::GameConfig& ids,
                                              const std::map<std::string, BoardBest>& bests) {
    std::map<std::string, double> out;
    // Without this, a player with no matches would still get a rank entry of level 1.
    if (bests.empty()) return out;
    double experience = 0, challenge = 0, stars = 0, competitions = 0;
    for (const auto& [board, best] : bests) {
        experience += best.experience;
        if (board.rfind("Desafio", 0) == 0) challenge = std::max(challenge, best.puntos);
    }
    for (int n = 1; n <= kCampaignBoardsCounted; ++n)
        if (const auto it = bests.find(progress::Estrellas::key(n)); it != bests.end())
            stars += it->second.estrellas;
    for (int n = 1; n <= 5; ++n)
        if (const auto it = bests.find(progress::Puntos::key(n)); it != bests.end())
            competitions += it->second.puntos;
    // Experience 12000 pays the 5000 of level 1 but not the 10000 of level 2, so the level is 2,
    // and 10 stars then score 20.
    const double level = progress::levelForExperience(experience);
    out[ids.lbRank] = level;
    if (challenge > 0) out[ids.lbChallenge] = challenge;
    if (stars > 0) out[ids.lbCampaign] = stars * level;
    if (competitions > 0) out[ids.lbCompetition] = competitions * level;
    return out;
}

nlohmann::json loadAnswer(const std::string& board, const std::vector<BoardEntry>& entries) {
    nlohmann::json answer;
    answer["id"] = platform::kAnswerLeaderboardLoaded;
    answer["leaderboardid"] = board;
    answer["numentries"] = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string index = std::to_string(i);
        answer["Player" + index] = entries[i].name;
        answer["Playerid" + index] = entries[i].player;
        answer["Score" + index] = entries[i].score;
    }
    return answer;
}

}  // namespace vorlen::server
