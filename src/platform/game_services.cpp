#include "platform/game_services.hpp"

#include <algorithm>

#include "platform/numbers.hpp"

namespace vorlen::platform {

double ServicesAnswer::real(const std::string& name, double fallback) const {
    const auto field = fields.find(name);
    if (field == fields.end()) return fallback;
    if (const double* number = std::get_if<double>(&field->second)) return *number;
    // Some platforms deliver numbers as text; a text that is no number gives the fallback.
    double parsed = 0;
    return parseReal(std::get<std::string>(field->second), parsed) ? parsed : fallback;
}

std::string ServicesAnswer::text(const std::string& name) const {
    const auto field = fields.find(name);
    if (field == fields.end()) return {};
    if (const std::string* text = std::get_if<std::string>(&field->second)) return *text;
    return formatRealExact(std::get<double>(field->second));
}

void ScriptedServices::signIn() {
    calls.push_back("signin");
}

void ScriptedServices::showLeaderboards() {
    calls.push_back("show");
}

void ScriptedServices::postScore(const std::string& leaderboard, double score) {
    calls.push_back("post " + leaderboard + " " + formatRealExact(score));
}

void ScriptedServices::loadEntries(const std::string& leaderboard, int firstRank, int lastRank) {
    calls.push_back("load " + leaderboard + " " + std::to_string(firstRank) + " " +
                    std::to_string(lastRank));
    if (!isAvailable) return;

    ServicesAnswer answer;
    answer.fields["id"] = kAnswerLeaderboardLoaded;
    answer.fields["leaderboardid"] = leaderboard;
    // Ranks count from 1; the answer numbers its entries from 0 whatever the first rank.
    int count = 0;
    const auto board = boards.find(leaderboard);
    if (board != boards.end()) {
        const int entries = static_cast<int>(board->second.size());
        for (int rank = std::max(firstRank, 1); rank <= std::min(lastRank, entries); ++rank) {
            const LeaderboardEntry& entry = board->second[rank - 1];
            const std::string index = std::to_string(count++);
            answer.fields["Player" + index] = entry.name;
            answer.fields["Playerid" + index] = entry.playerId;
            answer.fields["Score" + index] = entry.score;
        }
    }
    answer.fields["numentries"] = static_cast<double>(count);
    queueAnswer(std::move(answer));
}

void ScriptedServices::queueAnswer(ServicesAnswer answer) {
    pending_.push_back({answerDelayFrames, std::move(answer)});
}

std::vector<ServicesAnswer> ScriptedServices::takeDueAnswers() {
    std::vector<ServicesAnswer> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(it->answer));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    return due;
}

}  // namespace vorlen::platform
