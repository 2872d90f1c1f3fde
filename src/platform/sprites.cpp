/*
 * Parses sprite manifests line by line into a table addressed by index, with a map from name to
 * index kept beside it. Loading a folder runs its manifests through the same parser one after
 * another, and each accepted sprite line ends in add(). An index stays valid once handed out,
 * since entries are appended or replaced in place and never removed. A failed load stops at the
 * first bad line and keeps the sprites added before it.
 */
#include "platform/sprites.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorlen::platform {

int SpriteCatalogue::add(SpriteInfo info) {
    // A box that is empty on even one axis counts as not given: the default 0 0 0 0 on a 32 by 48
    // picture becomes 0 0 32 48.
    if (info.boxRight <= info.boxLeft || info.boxBottom <= info.boxTop) {
        info.boxLeft = 0;
        info.boxTop = 0;
        info.boxRight = info.width;
        info.boxBottom = info.height;
    }
    auto existing = byName_.find(info.name);
    if (existing != byName_.end()) {
        // A repeated name replaces the old entry but keeps its index, so indices already handed
        // out now lead to the new data.
        sprites_[static_cast<size_t>(existing->second)] = std::move(info);
        return existing->second;
    }
    const int index = static_cast<int>(sprites_.size());
    // The map takes its copy of the name before the next line moves info away.
    byName_.emplace(info.name, index);
    sprites_.push_back(std::move(info));
    return index;
}

int SpriteCatalogue::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? -1 : it->second;
}

bool SpriteCatalogue::loadFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    std::vector<std::string> manifests;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".txt") manifests.push_back(entry.path().string());
    if (ec || manifests.empty()) {
        error = "missing asset: no sprite manifest in " + folder;
        return false;
    }
    // Directory order is unspecified. Sorting makes the indices repeatable and settles which
    // manifest wins when two define the same name: the later one.
    std::sort(manifests.begin(), manifests.end());
    for (const std::string& path : manifests)
        if (!load(path, error)) return false;
    return true;
}

bool SpriteCatalogue::load(const std::string& manifestPath, std::string& error) {
    std::ifstream in(manifestPath);
    if (!in) {
        error = "missing asset: sprite manifest " + manifestPath;
        return false;
    }
    folder_ = std::filesystem::path(manifestPath).parent_path().string();
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        SpriteInfo info;
        if (!(fields >> info.name)) continue;
        if (info.name == "window-icon") {
            std::string icon, extra;
            if (!(fields >> icon) || fields >> extra) {
                error = manifestPath + ":" + std::to_string(lineNumber) +
                        ": expected: window-icon name";
                return false;
            }
            // The lookup covers manifests loaded earlier as well as the lines above in this one.
            if (find(icon) < 0) {
                error = manifestPath + ":" + std::to_string(lineNumber) + ": window-icon " + icon +
                        " names no sprite listed before it";
                return false;
            }
            windowIcon_ = icon;
            continue;
        }
        if (!(fields >> info.file >> info.frames >> info.width >> info.height >> info.originX >>
              info.originY) ||
            info.frames < 1 || info.width <= 0 || info.height <= 0) {
            error = manifestPath + ":" + std::to_string(lineNumber) +
                    ": expected: name file frames width height originX originY [box]";
            return false;
        }
        double box[4];
        // Without a box the four edges stay 0, which add() turns into the whole picture.
        if (fields >> box[0]) {
            if (!(fields >> box[1] >> box[2] >> box[3])) {
                error = manifestPath + ":" + std::to_string(lineNumber) +
                        ": a collision box needs left top right bottom";
                return false;
            }
            info.boxLeft = box[0];
            info.boxTop = box[1];
            info.boxRight = box[2];
            info.boxBottom = box[3];
        }
        if (!std::filesystem::exists(std::filesystem::path(folder_) / info.file)) {
            error = "missing asset: picture " + (std::filesystem::path(folder_) / info.file).string() +
                    " (sprite " + info.name + ")";
            return false;
        }
        add(std::move(info));
    }
    return true;
}

}  // namespace vorlen::platform
