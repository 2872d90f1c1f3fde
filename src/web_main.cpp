// The game in a web page: the page's script calls one of these once the game's files are in
// place. The arguments are the desktop's options, each ended by a unit separator (0x1f), so
// that any text can stand in them.

#include <emscripten.h>

#include <string>
#include <vector>

#include "menus/game_setup.hpp"
#include "platform/web/host.hpp"

namespace {

std::vector<std::string> splitArguments(const char* joined) {
    std::vector<std::string> args;
    std::string current;
    for (const char* p = joined; *p != '\0'; ++p) {
        if (*p == '\x1f') {
            args.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    if (!current.empty()) args.push_back(current);
    return args;
}

}  // namespace

extern "C" {

// The windowed game: -1 once it runs (its frames follow the page), else its exit code.
EMSCRIPTEN_KEEPALIVE int vorlen_play(const char* args) {
    return vorlen::platform::startWebGame(splitArguments(args), vorlen::menus::gameSetup());
}

// A headless run as vorlen-sim's, played to its end: the exit code.
EMSCRIPTEN_KEEPALIVE int vorlen_headless(const char* args) {
    return vorlen::platform::runWebHeadless(splitArguments(args), vorlen::menus::gameSetup());
}

}
