/*
 * Filters typed names down to characters fit to show, reads answer fields as number or text
 * whichever way they came, and plays scripted game services for tests. cleanPlayerName works on
 * the pieces nameCharacters yields, so it counts code points and never cuts one in half. On the
 * scripted side, loadEntries and rename build an answer and pass it to queueAnswer, and
 * takeDueAnswers counts the waiting ones down, once per call, until they are due.
 */
#include "platform/game_services.hpp"

#include <algorithm>

#include "platform/numbers.hpp"

namespace vorlen::platform {

namespace {

// The length of the UTF-8 sequence `lead` starts, or 0 when it starts none.
int sequenceLength(unsigned char lead) {
    // The top bits tell the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so three. A
    // continuation byte such as 0xA9 matches none and gives 0.
    return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
}

// The zero-width joiner U+200D is among these, so an emoji joined from several falls apart into
// separate ones.
bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c <= 0x9f) || (c >= 0x200b && c <= 0x200f) ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
}

}  // namespace

std::vector<std::string> nameCharacters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const int len = sequenceLength(static_cast<unsigned char>(text[i]));
        // A byte that starts no sequence, or a sequence cut short, is skipped alone: what
        // follows it may still be good.
        if (len == 0 || i + static_cast<size_t>(len) > text.size()) {
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives its low bits and each later byte six more: C3 A9 starts as 3, then 3
        // << 6 | 0x29 makes 0xE9.
        char32_t c = len == 1 ? lead : len == 2 ? (lead & 0x1f) : len == 3 ? (lead & 0x0f) : (lead & 0x07);
        bool good = true;
        for (int k = 1; k < len && good; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            good = (cont >> 6) == 2;
            c = (c << 6) | (cont & 0x3f);
        }
        if (!good) {
            // Only the lead is passed over, because the byte that broke the sequence may start a
            // character: in C3 41 the 41 is still kept as A.
            ++i;
            continue;
        }
        // Overlong forms, surrogates and values past U+10FFFF are no characters either.
        static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // C0 AF decodes to 0x2F, below the 0x80 that two bytes must reach, and is dropped.
        if (c >= kLeast[len] && c <= 0x10ffff && !(c >= 0xd800 && c <= 0xdfff) && !isControl(c))
            out.emplace_back(text.substr(i, static_cast<size_t>(len)));
        i += static_cast<size_t>(len);
    }
    return out;
}

std::string cleanPlayerName(std::string_view typed) {
    std::vector<std::string> chars = nameCharacters(typed);
    size_t first = 0;
    while (first < chars.size() && chars[first] == " ") ++first;
    std::string name;
    size_t kept = 0, lastGood = 0;
    for (size_t i = first; i < chars.size() && kept < kPlayerNameMaxChars; ++i, ++kept) {
        name += chars[i];
        if (chars[i] != " ") lastGood = name.size();
    }
    // Trimming comes after the cut, as the cut itself can leave a space at the end: 19 letters, a
    // space and a letter give the 19 letters. Spaces alone leave lastGood at 0 and the name empty.
    name.resize(lastGood);
    return name;
}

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
    // The call is recorded all the same, but no answer is queued for it.
    if (!isAvailable) return;

    ServicesAnswer answer;
    answer.fields["id"] = kAnswerLeaderboardLoaded;
    answer.fields["leaderboardid"] = leaderboard;
    // Ranks count from 1; the answer numbers its entries from 0 whatever the first rank.
    int count = 0;
    const auto board = boards.find(leaderboard);
    if (board != boards.end()) {
        const int entries = static_cast<int>(board->second.size());
        // Ranks are held to the board: 3 to 50 on a board of four reads elements 2 and 3 and
        // answers them as Player0 and Player1.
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

std::string ScriptedServices::playerName() const {
    return chosenName.empty() ? signInName : chosenName;
}

void ScriptedServices::rename(const std::string& name) {
    calls.push_back("rename " + name);
    if (!isAvailable) return;
    ServicesAnswer answer;
    answer.fields["id"] = kAnswerNameChosen;
    answer.fields["accepted"] = renameRefusal.empty() ? 1.0 : 0.0;
    if (renameRefusal.empty()) {
        chosenName = name;
        answer.fields["name"] = name;
    } else {
        answer.fields["reason"] = renameRefusal;
    }
    queueAnswer(std::move(answer));
}

void ScriptedServices::queueAnswer(ServicesAnswer answer) {
    // The delay is fixed here; changing answerDelayFrames later does not move answers already
    // waiting.
    pending_.push_back({answerDelayFrames, std::move(answer)});
}

std::vector<ServicesAnswer> ScriptedServices::takeDueAnswers() {
    std::vector<ServicesAnswer> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A delay of 2 falls due on the second call; 0 and 1 both on the first.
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
