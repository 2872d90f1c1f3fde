// vorlen-sim: the game headless, with no multimedia library at all. It takes the options of
// `vorlen --headless` and gives the same dumps and save files; what needs a window or
// pictures (--record, --screenshot) it refuses as a bad command line.

#include <string>
#include <vector>

#include "menus/game_setup.hpp"
#include "platform/runner.hpp"

int main(int argc, char** argv) {
    vorlen::platform::HeadlessHost host("vorlen-sim");
    return vorlen::platform::runGame(std::vector<std::string>(argv + 1, argv + argc),
                                     vorlen::menus::gameSetup(), host);
}
