/*
 * Gives the competition and challenge selection scenes their menu music as the start action, and
 * registers no types of its own.
 */
#include "core/present/sound.hpp"
#include "menus/escenas.hpp"

namespace vorlen::menus {

void registrarSeleccion(platform::TypeRegistry&) {}
void definirSeleccionCompeticion(platform::SceneDefinition& scene) {
    scene.onStart = musicaDeMenu(core::kMusicElegir);
}
void definirSeleccionDesafio(platform::SceneDefinition& scene) {
    scene.onStart = musicaDeMenu(core::kMusicElegir);
}

}  // namespace vorlen::menus
