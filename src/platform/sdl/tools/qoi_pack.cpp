// Build tool: rewrites a picture (a PNG from rsvg-convert) as a QOI file for the window.
//   vorlen_qoi_pack IN.png OUT.qoi

#include <SDL_image.h>

#include <iostream>
#include <string>

#include "platform/sdl/qoi_file.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vorlen_qoi_pack IN.png OUT.qoi\n";
        return 2;
    }
    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* picture = IMG_Load(argv[1]);
    if (!picture) {
        std::cerr << "cannot read " << argv[1] << ": " << IMG_GetError() << "\n";
        return 1;
    }
    std::string error;
    const bool saved = vorlen::platform::saveQoi(picture, argv[2], error);
    SDL_FreeSurface(picture);
    if (!saved) std::cerr << error << "\n";
    IMG_Quit();
    return saved ? 0 : 1;
}
