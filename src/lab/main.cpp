// vorlen-lab: plays a set of boards headless, once per seed, with one of the lab's players,
// and reports how each board went (lab/lab_report.hpp).

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "lab/lab_match.hpp"
#include "lab/lab_options.hpp"
#include "lab/lab_report.hpp"
#include "platform/runner.hpp"

// Reports gather in memory and print only after the last match, so a match that fails ends the run
// without a table. Exits with 0 for success or help, 1 when the assets or the markdown file fail,
// 2 for bad options or a failed match, 3 when a requested check does not pass.
int main(int argc, char** argv) {
    using namespace vorlen::lab;
    LabOptions options;
    std::string error;
    if (!parseLabOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "vorlen-lab: " << error << "\n" << labUsage();
        return 2;
    }
    if (options.showHelp) {
        std::cout << labUsage();
        return 0;
    }
    LabAssets assets;
    if (!assets.load(vorlen::platform::findAssetDir(options.assetDir), error)) {
        std::cerr << "vorlen-lab: " << error << "\n";
        return 1;
    }
    // makePlayer returns nullptr for any name but greedy and better, and the player is
    // dereferenced below, so options.player must be one of those.
    const std::unique_ptr<Player> player = makePlayer(options.player);
    std::vector<BoardReport> reports;
    for (const std::string& board : options.boards) {
        BoardReport report{board, {}};
        for (std::uint64_t seed : options.seeds) {
            MatchResult result;
            if (!playMatch(assets, board, seed, *player, options.frames, result, error)) {
                std::cerr << "vorlen-lab: " << error << "\n";
                return 2;
            }
            report.matches.push_back(result);
        }
        reports.push_back(std::move(report));
    }
    std::cout << "player " << player->name() << ", " << options.seeds.size() << " seed(s), "
              << options.frames << " frames at most\n"
              << textTable(reports) << summary(reports);
    if (!options.markdown.empty()) {
        std::ofstream out(options.markdown, std::ios::trunc);
        out << markdownTable(reports);
        // Inserting into a stream that failed to open does nothing, so this one test covers the
        // open as well.
        if (!out) {
            std::cerr << "vorlen-lab: cannot write " << options.markdown << "\n";
            return 1;
        }
    }
    return options.check && !passes(reports) ? 3 : 0;
}
