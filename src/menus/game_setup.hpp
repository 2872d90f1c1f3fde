#pragma once

#include <string>
#include <vector>

#include "core/match_state.hpp"
#include "platform/app.hpp"

namespace vorlen::menus {

// The game as the platform runs it: every object type, every scene, the match state.
platform::GameSetup gameSetup();

void registerTypes(platform::TypeRegistry& types);
// Plugs the match and the special pieces into the core's ports of a match state, as the game's
// own state gets them (core/ports.hpp); a test that builds its own state plugs them the same way.
void plugPorts(core::MatchState& state);
bool buildScenes(platform::SceneList& scenes, const platform::TypeRegistry& types,
                 const std::string& assetDir, std::vector<std::string>& warnings,
                 std::string& error);

}  // namespace vorlen::menus
