#pragma once
// Inside the SDL side only: pictures written as QOI files, which SDL_image reads several times
// faster than PNG. The build rasterises every SVG into one (cmake/assets.cmake), so that the
// first draw of a large picture costs a few milliseconds, not a frame.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorlen::platform {

// The picture in QOI's lossless RGBA form; empty when it cannot be converted.
std::vector<std::uint8_t> encodeQoi(SDL_Surface* picture);
// Writes it to `path`; false with `error` on failure.
bool saveQoi(SDL_Surface* picture, const std::string& path, std::string& error);

}  // namespace vorlen::platform
