/*
 * Keeps scenes in a vector, so a scene's index is its position, and finds names by a linear scan
 * that add also uses to refuse duplicates.
 */
#include "platform/scene.hpp"

#include <stdexcept>

namespace vorlen::platform {

int SceneList::add(SceneDefinition scene) {
    // Checked before the push, so a refused scene leaves the list and its indices unchanged.
    if (find(scene.name) >= 0) throw std::logic_error("two scenes named " + scene.name);
    scenes_.push_back(std::move(scene));
    return size() - 1;
}

int SceneList::find(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneList::nameAt(int index) const {
    return index >= 0 && index < size() ? scenes_[static_cast<size_t>(index)].name : std::string();
}

std::vector<std::string> SceneList::names() const {
    std::vector<std::string> out;
    out.reserve(scenes_.size());
    for (const auto& s : scenes_) out.push_back(s.name);
    return out;
}

}  // namespace vorlen::platform
