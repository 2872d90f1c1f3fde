#pragma once
// The sprite catalogue: what the game knows of every picture without drawing it (frames, size,
// origin, collision box). It is read from the manifest headless too, so positions, boxes and
// overlaps are the same with and without a window.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlen::platform {

struct SpriteInfo {
    std::string name;
    std::string file;  // SVG strip of `frames` pictures side by side, relative to the sprite folder
    int frames = 1;
    double width = 0, height = 0;
    double originX = 0, originY = 0;
    // Collision box in the picture's own pixels, from its top-left corner; right and bottom
    // exclusive. The whole picture unless the manifest says otherwise.
    double boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
};

class SpriteCatalogue {
public:
    // Reads the manifest; on a bad line or a missing file, `error` says which and returns false.
    bool load(const std::string& manifestPath, std::string& error);
    // Reads every manifest (*.txt) of the folder, in name order; each part of the game keeps
    // its pictures in a manifest of its own.
    bool loadFolder(const std::string& folder, std::string& error);
    // Adds one sprite (tests and code-drawn pictures); returns its index.
    int add(SpriteInfo info);

    // -1 when there is no sprite of that name.
    int find(std::string_view name) const;
    // The picture a manifest names for the window's icon (a `window-icon NAME` line); -1 when
    // none does.
    int windowIcon() const { return find(windowIcon_); }
    const SpriteInfo& at(int index) const { return sprites_[static_cast<size_t>(index)]; }
    int size() const { return static_cast<int>(sprites_.size()); }
    const std::string& folder() const { return folder_; }

private:
    std::vector<SpriteInfo> sprites_;
    std::unordered_map<std::string, int> byName_;
    std::string folder_;
    std::string windowIcon_;
};

}  // namespace vorlen::platform
