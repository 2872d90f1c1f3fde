#pragma once
// The ranking screen RoomPuntos and its leaderboards.

#include "platform/scene.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::progress {

void definirRanking(platform::SceneDefinition& scene);
void registrarRanking(platform::TypeRegistry& types);

}  // namespace vorlen::progress
