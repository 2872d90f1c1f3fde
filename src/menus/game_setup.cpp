#include "menus/game_setup.hpp"

#include "core/match_state.hpp"
#include "core/present/sound.hpp"
#include "menus/scene_names.hpp"
#include "menus/titulo.hpp"
#include "platform/runtime.hpp"
#include "progress/save_file.hpp"

namespace vorlen::menus {

std::string nombreNivel(int n) { return "Nivel" + std::to_string(n); }
std::string nombreCompeticion(int n) { return "Competicion" + std::to_string(n); }
std::string nombreDesafio(int n) { return "Desafio" + std::to_string(n); }

void registerTypes(platform::TypeRegistry& types) { types.add<Qtitulo>(); }

namespace {

// A scene that starts a menu track: the sound flag goes on, then the music rule.
std::function<void(platform::Runtime&)> menuMusic(int track) {
    return [track](platform::Runtime& rt) {
        core::gestionSonido(rt);
        core::iniciarMusica(rt, track);
    };
}

}  // namespace

bool buildScenes(platform::SceneList& scenes, const platform::TypeRegistry& types,
                 const std::string& assetDir, std::string& error) {
    (void)types;
    (void)assetDir;
    (void)error;
    auto add = [&](std::string name) -> platform::SceneDefinition& {
        platform::SceneDefinition scene;
        scene.name = std::move(name);
        scene.backgroundColour = platform::Colour{18, 12, 40};
        return scenes.at(scenes.add(std::move(scene)));
    };

    // The title scene: its music, then the one-time coin gift at every start.
    platform::SceneDefinition& inicio = add("Inicio");
    inicio.background = "Qspr_fondoInicio";
    inicio.objects.push_back({"Qtitulo", 320, 330, {}, {}, "Inicio"});
    inicio.onStart = [](platform::Runtime& rt) {
        menuMusic(core::kMusicIntro)(rt);
        progress::giveOneTimeCoinGift(rt.devices().saves);
    };

    add("Creditos");
    for (const char* name : {"mapaMundi1", "RoomCompeticion", "roomDesafio", "RoomPuntos",
                             "roomAyuda", "roomGranadas", "roomScimitar"})
        add(name).onStart = menuMusic(core::kMusicElegir);
    add("roomPrueba");
    // Challenge boards come before the campaign so that every one lies below index 100, the
    // limit of the challenge play button's lookup; every board lies below 150.
    for (int n = 1; n <= kChallengeBoards; ++n) add(nombreDesafio(n));
    for (int n = 1; n <= kCampaignBoards; ++n) add(nombreNivel(n));
    for (int n = 1; n <= kCompetitions; ++n) add(nombreCompeticion(n));
    return true;
}

platform::GameSetup gameSetup() {
    platform::GameSetup setup;
    setup.registerTypes = registerTypes;
    setup.buildScenes = buildScenes;
    setup.makeState = [] { return std::make_unique<core::MatchState>(); };
    return setup;
}

}  // namespace vorlen::menus
