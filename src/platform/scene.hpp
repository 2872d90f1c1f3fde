#pragma once
// Scenes as data: the objects a scene places (type by game name, position, per-object
// settings), its background and, for large scenes, a camera. The scene list gives each scene
// an index and a unique name.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/colour.hpp"
#include "platform/value.hpp"

namespace vorlen::platform {

class Object;
class Runtime;

struct PlacedObject {
    std::string type;
    double x = 0, y = 0;
    // Applied through Object::setField right after the object's creation handler, in order.
    std::vector<std::pair<std::string, Value>> settings;
    // Code that runs after the settings (scenes defined in code).
    std::function<void(Object&)> init;
    // Where the object was defined ("Nivel3.board:12"), for messages.
    std::string origin;
};

struct CameraSetup {
    double x = 0, y = 0;
    double viewWidth = 640, viewHeight = 960;
    std::string follow;  // type whose first live object the view follows; empty for none
    double marginX = 0, marginY = 0;
};

struct SceneDefinition {
    std::string name;
    double width = 640, height = 960;
    Colour backgroundColour{0, 0, 0};
    std::string background;  // sprite drawn at the scene's top-left corner; empty for none
    Colour backgroundTint = kWhite;  // the background sprite's tint
    std::optional<CameraSetup> camera;
    // Runs as the scene is built, before its first object is made (data its objects read at
    // their creation).
    std::function<void(Runtime&)> onBuild;
    std::vector<PlacedObject> objects;
    // Runs once the scene's objects are all built (choices made at scene start).
    std::function<void(Runtime&)> onStart;
};

class SceneList {
public:
    // Adds a scene at the next index; its name must be new. Returns the index.
    int add(SceneDefinition scene);
    int size() const { return static_cast<int>(scenes_.size()); }
    const SceneDefinition& at(int index) const { return scenes_[static_cast<size_t>(index)]; }
    SceneDefinition& at(int index) { return scenes_[static_cast<size_t>(index)]; }
    // -1 when no scene has that name.
    int find(std::string_view name) const;
    // The name of the scene at an index; empty when there is none.
    std::string nameAt(int index) const;
    std::vector<std::string> names() const;

private:
    std::vector<SceneDefinition> scenes_;
};

}  // namespace vorlen::platform
