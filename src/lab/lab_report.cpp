/*
 * Condenses the matches of each board into stars, medians and counts, and lays them out as a text
 * table, a markdown table and a short summary, with a pass or fail verdict beside them. The
 * figures are worked out from the matches at each call, so nothing needs refreshing when a match
 * is added. A board without a target takes its own path: -1 in the figures, "-" in the tables, and
 * no stars needed to pass.
 */
#include "lab/lab_report.hpp"

#include <algorithm>
#include <cstdio>

#include "match/rating.hpp"

namespace vorlen::lab {

namespace {

// Takes a copy, so the caller's order survives the sort. An even count averages the middle pair,
// which for whole numbers drops the fraction: frames 3 and 4 give 3. No values give zero.
template <class T>
T median(std::vector<T> values) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One mark per match: stars of 2, 0 and 3 read "2 0 3", and "-" stands for a match without a
// target.
std::string starsText(const BoardReport& b) {
    std::string out;
    for (int s : b.stars()) {
        if (!out.empty()) out += ' ';
        out += s < 0 ? std::string("-") : std::to_string(s);
    }
    return out;
}

std::string ratioText(const BoardReport& b) {
    const double r = b.medianRatio();
    if (r < 0) return "-";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", r);
    return buffer;
}

// The cast drops the fraction: a target of 1500.7 shows as 1500.
std::string targetText(const BoardReport& b) {
    return b.target() > 0 ? std::to_string(static_cast<long>(b.target())) : "-";
}

// Text that is already too long is not cut; it pushes the rest of its line to the right.
std::string pad(const std::string& s, size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

}  // namespace

// The first match speaks for the board, so a report should hold matches of one board only. No
// matches and a negative target both give 0, which means no target.
double BoardReport::target() const {
    return matches.empty() ? 0 : std::max(0.0, matches.front().objetivoPuntos);
}

// -1 keeps "no target" apart from 0, a target missed on that seed.
std::vector<int> BoardReport::stars() const {
    std::vector<int> out;
    for (const MatchResult& m : matches)
        out.push_back(m.objetivoPuntos > 0 ? match::starsForScore(m.puntos, m.objetivoPuntos) : -1);
    return out;
}

// The early return avoids dividing by a target of 0. Each score is divided by its own match's
// target before the median is taken, so ratios of 0.8, 1.2 and 1.0 give 1.0.
double BoardReport::medianRatio() const {
    if (target() <= 0) return -1;
    std::vector<double> ratios;
    for (const MatchResult& m : matches) ratios.push_back(m.puntos / m.objetivoPuntos);
    return median(ratios);
}

long BoardReport::medianFrames() const {
    std::vector<long> frames;
    for (const MatchResult& m : matches) frames.push_back(m.frames);
    return median(frames);
}

int BoardReport::stalls() const {
    return static_cast<int>(std::count_if(matches.begin(), matches.end(),
                                          [](const MatchResult& m) { return m.stalled; }));
}

// driveMatch sets this flag only when the match neither ended nor stalled, so no match counts
// under both stalls and capped.
int BoardReport::capped() const {
    return static_cast<int>(std::count_if(matches.begin(), matches.end(),
                                          [](const MatchResult& m) { return m.capped; }));
}

bool BoardReport::starred() const {
    for (int s : stars())
        if (s > 0) return true;
    return false;
}

// The header and the rows repeat the same widths, so they have to change together. The 12 for
// stars holds six one-digit marks with their spaces, 11 characters, and still leaves a gap.
std::string textTable(const std::vector<BoardReport>& boards) {
    std::string out = pad("board", 14) + pad("target", 9) + pad("stars", 12) + pad("ratio", 8) +
                      pad("frames", 8) + pad("stalls", 8) + "capped\n";
    for (const BoardReport& b : boards)
        out += pad(b.board, 14) + pad(targetText(b), 9) + pad(starsText(b), 12) +
               pad(ratioText(b), 8) + pad(std::to_string(b.medianFrames()), 8) +
               pad(std::to_string(b.stalls()), 8) + std::to_string(b.capped()) + "\n";
    return out;
}

std::string markdownTable(const std::vector<BoardReport>& boards) {
    std::string out =
        "| Board | Target | Stars by seed | Median score / target | Median frames | Stalls | "
        "Frame limit hit |\n|---|---:|---|---:|---:|---:|---:|\n";
    for (const BoardReport& b : boards)
        out += "| " + b.board + " | " + targetText(b) + " | " + starsText(b) + " | " +
               ratioText(b) + " | " + std::to_string(b.medianFrames()) + " | " +
               std::to_string(b.stalls()) + " | " + std::to_string(b.capped()) + " |\n";
    return out;
}

// A stall fails a board even without a target, while hitting the frame limit does not by itself.
// An empty list passes.
bool passes(const std::vector<BoardReport>& boards) {
    return std::all_of(boards.begin(), boards.end(), [](const BoardReport& b) {
        return (b.target() <= 0 || b.starred()) && b.stalls() == 0;
    });
}

// Uses the same two conditions as passes(), so both lists read "none" exactly when that returns
// true. A board can appear in both.
std::string summary(const std::vector<BoardReport>& boards) {
    std::string noStar, stalled;
    for (const BoardReport& b : boards) {
        if (b.target() > 0 && !b.starred()) noStar += " " + b.board;
        if (b.stalls() > 0) stalled += " " + b.board;
    }
    return "no star on any seed:" + (noStar.empty() ? std::string(" none") : noStar) +
           "\nstalled:" + (stalled.empty() ? std::string(" none") : stalled) + "\n";
}

}  // namespace vorlen::lab
