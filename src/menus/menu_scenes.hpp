#pragma once
// The menu scenes of the game: each is defined by a routine of the part of the game it
// belongs to, and registers the object types it places.

#include <functional>

#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::menus {

// The start of a menu scene with music: the sound flag goes on, then the music rule.
std::function<void(platform::Runtime&)> menuMusic(int track);

// Title and information screens.
void defineTitle(platform::SceneDefinition& scene);
void defineCredits(platform::SceneDefinition& scene);
void defineHelp(platform::SceneDefinition& scene);
void defineGrenadesHelp(platform::SceneDefinition& scene);
void defineScimitarHelp(platform::SceneDefinition& scene);
void defineTestRoom(platform::SceneDefinition& scene);
// The world map and the board pop-ups.
void defineWorldMap(platform::SceneDefinition& scene);
// The competition and challenge selection screens.
void defineCompetitionSelection(platform::SceneDefinition& scene);
void defineChallengeSelection(platform::SceneDefinition& scene);

}  // namespace vorlen::menus
