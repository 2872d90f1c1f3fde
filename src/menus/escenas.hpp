#pragma once
// The menu scenes of the game: each is defined by a routine of the part of the game it
// belongs to, and registers the object types it places.

#include <functional>

#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::menus {

// The start of a menu scene with music: the sound flag goes on, then the music rule.
std::function<void(platform::Runtime&)> musicaDeMenu(int track);

// Title and information screens.
void definirInicio(platform::SceneDefinition& scene);
void definirCreditos(platform::SceneDefinition& scene);
void definirAyuda(platform::SceneDefinition& scene);
void definirGranadas(platform::SceneDefinition& scene);
void definirScimitar(platform::SceneDefinition& scene);
void definirPrueba(platform::SceneDefinition& scene);
void registrarTitulo(platform::TypeRegistry& types);
void registrarInformacion(platform::TypeRegistry& types);
// The world map and the board pop-ups.
void definirMapa(platform::SceneDefinition& scene);
void registrarMapa(platform::TypeRegistry& types);
// The competition and challenge selection screens.
void definirSeleccionCompeticion(platform::SceneDefinition& scene);
void definirSeleccionDesafio(platform::SceneDefinition& scene);
void registrarSeleccion(platform::TypeRegistry& types);
// Wipes and the back-key objects shared by the menu scenes.
void registrarNavegacion(platform::TypeRegistry& types);

}  // namespace vorlen::menus
