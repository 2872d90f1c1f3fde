#include "menus/game_setup.hpp"

int main(int argc, char** argv) {
    return vorlen::platform::runGame(argc, argv, vorlen::menus::gameSetup());
}
