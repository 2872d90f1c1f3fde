/*
 * Sets a scene's start routine to the menu music starter with kMusicElegir.
 */
#include "core/present/sound.hpp"
#include "menus/escenas.hpp"

namespace vorlen::menus {

void registrarMapa(platform::TypeRegistry&) {}
void definirMapa(platform::SceneDefinition& scene) { scene.onStart = musicaDeMenu(core::kMusicElegir); }

}  // namespace vorlen::menus
