#pragma once
// The command line of `vorlen` and `vorlen-sim`.

#include <string>
#include <vector>

namespace vorlen::platform {

// The window's renderer: chosen by what the machine has, or as the player asks.
enum class RendererRequest { Auto, Software, Gpu };

struct Options {
    bool headless = false;
    std::string scene = "Inicio";
    std::string play;  // a board started as its pop-up would start it
    long frames = -1;  // -1: run until the game ends (or the window closes)
    bool seedGiven = false;
    unsigned long long seed = 0;
    std::string lang;  // "", "es" or "en"
    std::string dataDir;
    std::string assetDir;
    std::string servicesUrl;  // the score server; empty: the config's, or none
    bool debug = false;
    RendererRequest renderer = RendererRequest::Auto;
    std::string statsFile;  // per-frame times of a windowed run
    std::string inputScript;
    std::string record;
    struct FrameFile {
        long frame;
        std::string path;
    };
    std::vector<FrameFile> dumps;
    std::vector<FrameFile> screenshots;
    bool showHelp = false;
    bool showVersion = false;
};

// The program that reads the command line: its name in messages, and what it serves beyond
// headless runs. `vorlen` has both; `vorlen-sim` neither, so it always runs headless.
struct Program {
    std::string name = "vorlen";
    bool window = true;    // runs without --headless, and --record
    bool pictures = true;  // --screenshot
};

// False with `error` on a bad command line.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// The options `program` serves.
std::string usageText(const Program& program = {});

}  // namespace vorlen::platform
