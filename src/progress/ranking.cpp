/*
 * Gives the ranking scene its menu music when it starts; it registers no types.
 */
#include "progress/ranking.hpp"

#include "core/present/sound.hpp"
#include "menus/escenas.hpp"

namespace vorlen::progress {

void registrarRanking(platform::TypeRegistry&) {}
void definirRanking(platform::SceneDefinition& scene) {
    scene.onStart = menus::musicaDeMenu(core::kMusicElegir);
}

}  // namespace vorlen::progress
