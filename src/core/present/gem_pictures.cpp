/*
 * Keeps a colour-to-frame table in the scene's data and falls back to the colour number itself.
 */
#include "core/present/gem_pictures.hpp"

namespace vorlen::core {

namespace {

struct GemPictures {
    std::vector<int> frames;
};

}  // namespace

void setGemPictures(platform::Runtime& rt, std::vector<int> pictures) {
    rt.sceneData<GemPictures>().frames = std::move(pictures);
}

int gemPicture(platform::Runtime& rt, int color) {
    const std::vector<int>& frames = rt.sceneData<GemPictures>().frames;
    // With three pictures, colour 2 reads the last entry, while -1 and 3 come back unchanged.
    if (color < 0 || color >= static_cast<int>(frames.size())) return color;
    return frames[static_cast<size_t>(color)];
}

}  // namespace vorlen::core
