#pragma once

#include <string>
#include <vector>

#include "platform/app.hpp"

namespace vorlen::menus {

// The game as the platform runs it: every object type, every scene, the match state.
platform::GameSetup gameSetup();

void registerTypes(platform::TypeRegistry& types);
bool buildScenes(platform::SceneList& scenes, const platform::TypeRegistry& types,
                 const std::string& assetDir, std::vector<std::string>& warnings,
                 std::string& error);

}  // namespace vorlen::menus
