/*
 * Hands the menus' setup to the host, whose result becomes the exit code.
 */
#include "menus/game_setup.hpp"
#include "platform/sdl/host.hpp"

int main(int argc, char** argv) {
    return vorlen::platform::runGame(argc, argv, vorlen::menus::gameSetup());
}
