#pragma once
// The command-line runner every front end shares: it reads the options, loads the assets and
// the scenes, and plays the frames headless or in the host's window, with input scripts,
// dumps, screenshots and the exit codes below. It uses no multimedia library itself; what
// needs one comes from the RunnerHost.

#include <memory>
#include <string>
#include <vector>

#include "platform/app.hpp"
#include "platform/runner_host.hpp"

namespace vorlen::platform {

// `args` without the program name. Messages on stderr begin with the program's name. Exit
// codes: 0 done, 1 the game could not start (missing asset, no display), 2 bad command line
// (an option the host does not serve included), unknown scene or bad input script.
int runGame(const std::vector<std::string>& args, const GameSetup& setup, RunnerHost& host);

// A windowed game whose frames are driven from outside, one turn at a time (a browser calls
// it from its animation frames); runGame is the same game driven by a loop of its own.
class GameSession {
public:
    virtual ~GameSession() = default;
    // The input that came, the frames due and the picture: -1 while the game goes on, else
    // its exit code (the game ended, the window closed, a file could not be written).
    virtual int step() = 0;
    // The game as it stands between turns (its frame number and scene, for the page).
    virtual const Runtime& runtime() const = 0;
};

// Reads the command line and loads the game as runGame does. nullptr with `exitCode` when the
// run is already over: a bad command line, a failed start, or a headless run played out.
std::unique_ptr<GameSession> startGame(const std::vector<std::string>& args,
                                       const GameSetup& setup, RunnerHost& host, int& exitCode);

// The game's asset folder: `given` when it is not empty, else the assets beside the program,
// else the installed ones (../share/vorlen/assets from the program's folder), else where the
// build put them.
std::string findAssetDir(const std::string& given);

}  // namespace vorlen::platform
