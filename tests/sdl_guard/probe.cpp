// Built on the runtime like every target that must build without SDL, this file must not
// compile: each include below has to stop at a stand-in header (cmake/sdl_guard.cmake).
#include <SDL.h>
#include <SDL2/SDL_mixer.h>

int main() {
    return 0;
}
