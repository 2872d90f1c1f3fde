/*
 * Builds a scene-start routine that applies the sound rule first and then starts the track it
 * captured.
 */
#include "core/present/sound.hpp"
#include "menus/escenas.hpp"

namespace vorlen::menus {

std::function<void(platform::Runtime&)> musicaDeMenu(int track) {
    return [track](platform::Runtime& rt) {
        core::gestionSonido(rt);
        core::iniciarMusica(rt, track);
    };
}

void registrarNavegacion(platform::TypeRegistry&) {}

}  // namespace vorlen::menus
