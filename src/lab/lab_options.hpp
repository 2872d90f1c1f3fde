#pragma once
// The command line of vorlen-lab.

#include <cstdint>
#include <string>
#include <vector>

namespace vorlen::lab {

struct LabOptions {
    std::string player = "better";
    std::vector<std::uint64_t> seeds{1, 2, 3};
    std::vector<std::string> boards;  // empty: every board
    long frames = 20000;
    std::string markdown;  // the markdown table's file, if any
    std::string assetDir;
    bool showHelp = false;
    // Exit 3 when a board with a target gives no star on any seed, or a match stalls: the
    // lab as a test.
    bool check = false;
};

// Every board scene of the game, in the game's order: the campaign, the competitions, the
// challenges.
std::vector<std::string> allBoards();

// Reads `args` (without the program name). False with `error` on a bad command line.
bool parseLabOptions(const std::vector<std::string>& args, LabOptions& out, std::string& error);
// A board list: names and ranges, comma-separated: "Nivel3", "Nivel1-Nivel89",
// "Competicion1-5", "all". False with `error` for a name that is no board.
bool parseBoardList(const std::string& text, std::vector<std::string>& out, std::string& error);

std::string labUsage();

}  // namespace vorlen::lab
