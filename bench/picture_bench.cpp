// What the game's pictures cost to make ready, all of them, one after the other: rasterised
// from their SVGs (what a cache filled at start-up would pay on its first run), decoded from
// the PNGs rsvg-convert makes of them, and decoded from the QOI files the build makes of
// those (what the game pays).

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/window_stretch.hpp"
#include "platform/sprites.hpp"

namespace vorlen::platform {
namespace {

// Every picture of the catalogue read from `folder`, once.
void loadAll(benchmark::State& state, const std::string& folder) {
    SpriteCatalogue sprites;
    std::string error;
    if (!sprites.loadFolder(std::string(VORLEN_BENCH_ASSET_DIR) + "/sprites", error) ||
        !openTextAndImages(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::size_t pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (int i = 0; i < sprites.size(); ++i) {
            SdlPtr<SDL_Surface> picture = loadPicture(folder, sprites.at(i));
            if (!picture) {
                state.SkipWithError(("cannot read " + sprites.at(i).file).c_str());
                break;
            }
            pixels += static_cast<std::size_t>(picture->w) * static_cast<std::size_t>(picture->h);
        }
    }
    state.counters["pictures"] = sprites.size();
    state.counters["MB ARGB"] = static_cast<double>(pixels) * 4 / (1 << 20);
    closeTextAndImages();
}

// The source folder holds only the SVGs: every picture is rasterised.
void BM_AllPicturesFromSvg(benchmark::State& state) {
    loadAll(state, std::string(VORLEN_BENCH_SOURCE_DIR) + "/assets/sprites");
}
BENCHMARK(BM_AllPicturesFromSvg)->Unit(benchmark::kMillisecond)->Iterations(3);

// The build's folder of rasterised PNGs.
void BM_AllPicturesFromPng(benchmark::State& state) {
    loadAll(state, VORLEN_BENCH_RASTER_DIR);
}
BENCHMARK(BM_AllPicturesFromPng)->Unit(benchmark::kMillisecond)->Iterations(3);

// The game's folder: a QOI file beside every SVG.
void BM_AllPicturesFromQoi(benchmark::State& state) {
    loadAll(state, std::string(VORLEN_BENCH_ASSET_DIR) + "/sprites");
}
BENCHMARK(BM_AllPicturesFromQoi)->Unit(benchmark::kMillisecond)->Iterations(3);

// The software window's scaling of the whole 640 x 960 picture to 1296 x 1944, as after a
// scene change; a board in play mostly redraws a fraction of it.
void BM_StretchWholePicture(benchmark::State& state) {
    constexpr int kWidth = 640, kHeight = 960, kWindowWidth = 1296, kWindowHeight = 1944;
    std::vector<std::uint32_t> picture(std::size_t{kWidth} * kHeight),
        window(std::size_t{kWindowWidth} * kWindowHeight);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint32_t>(i * 2654435761u);
    PictureStretch stretch;
    const PixelRect viewport = letterboxViewport(kWidth, kHeight, kWindowWidth, kWindowHeight);
    stretch.setGeometry(kWidth, kHeight, viewport);
    for (auto _ : state) {
        stretch.stretch(picture.data(), kWidth, window.data(), kWindowWidth, viewport);
        benchmark::DoNotOptimize(window.data());
    }
}
BENCHMARK(BM_StretchWholePicture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorlen::platform
