#pragma once
// The lab's report: a line per board with the stars on each seed, the median score as a share
// of the target, the median frames played, stalls and frame-limit hits; as a plain table for
// the terminal and as markdown for docs/boards.md.

#include <string>
#include <vector>

#include "lab/lab_match.hpp"

namespace vorlen::lab {

struct BoardReport {
    std::string board;
    std::vector<MatchResult> matches;  // one per seed, in the seeds' order

    // The target, or 0 where the board has none (a competition with no best score yet).
    double target() const;
    // The stars of each match, by the score against the target; -1 where there is no target.
    std::vector<int> stars() const;
    // The median score over the target; a negative number where there is no target.
    double medianRatio() const;
    long medianFrames() const;
    int stalls() const;
    int capped() const;
    // Whether some seed gave a star.
    bool starred() const;
};

std::string textTable(const std::vector<BoardReport>& boards);
std::string markdownTable(const std::vector<BoardReport>& boards);
// The boards with a target that gave no star on any seed, and the boards that stalled.
std::string summary(const std::vector<BoardReport>& boards);
// Whether every board with a target gave a star on some seed and no match stalled.
bool passes(const std::vector<BoardReport>& boards);

}  // namespace vorlen::lab
