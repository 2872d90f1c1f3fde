#pragma once
// The command-line runner every front end shares: it reads the options, loads the assets and
// the scenes, and plays the frames headless or in the host's window, with input scripts,
// dumps, screenshots and the exit codes below. It uses no multimedia library itself; what
// needs one comes from the RunnerHost.

#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/runner_host.hpp"

namespace vorlen::platform {

// `args` without the program name. Messages on stderr begin with the program's name. Exit
// codes: 0 done, 1 the game could not start (missing asset, no display), 2 bad command line
// (an option the host does not serve included), unknown scene or bad input script.
int runGame(const std::vector<std::string>& args, const GameSetup& setup, RunnerHost& host);

// The game's asset folder: `given` when it is not empty, else the assets beside the program,
// else the installed ones (../share/vorlen/assets from the program's folder), else where the
// build put them.
std::string findAssetDir(const std::string& given);

}  // namespace vorlen::platform
