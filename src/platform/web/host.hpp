#pragma once
// The browser side of the platform, seen from the web program: the game in a page, drawn on
// an HTML canvas, sounding through Web Audio, saving into the browser's storage. The page's
// script (web/vorlen_web.js) does what only a browser can; this side hands it the game's
// pictures, sounds and draws.

#include <string>
#include <vector>

#include "platform/app.hpp"

namespace vorlen::platform {

// The folder the page keeps in the browser's storage and loads before the game starts.
inline constexpr char kWebDataFolder[] = "/vorlen";

// Starts the windowed game with `args` (the desktop's options); its frames then follow the
// page's animation frames. The exit code when the game could not start, else -1.
int startWebGame(const std::vector<std::string>& args, const GameSetup& setup);

// Plays a run as vorlen-sim plays it, start to end, in the page's file system (tests).
int runWebHeadless(const std::vector<std::string>& args, const GameSetup& setup);

}  // namespace vorlen::platform
