/*
 * Gives the help, grenade and scimitar scenes a start routine from musicaDeMenu with one shared
 * track; the credits and test scenes are left as they come, and no types are registered.
 */
#include "core/present/sound.hpp"
#include "menus/escenas.hpp"

namespace vorlen::menus {

void registrarInformacion(platform::TypeRegistry&) {}

void definirCreditos(platform::SceneDefinition&) {}
void definirAyuda(platform::SceneDefinition& scene) { scene.onStart = musicaDeMenu(core::kMusicElegir); }
void definirGranadas(platform::SceneDefinition& scene) { scene.onStart = musicaDeMenu(core::kMusicElegir); }
void definirScimitar(platform::SceneDefinition& scene) { scene.onStart = musicaDeMenu(core::kMusicElegir); }
void definirPrueba(platform::SceneDefinition&) {}

}  // namespace vorlen::menus
