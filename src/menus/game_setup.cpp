#include "menus/game_setup.hpp"

#include "core/contador_seleccion.hpp"
#include "core/gema.hpp"
#include "core/match_state.hpp"
#include "core/parametros.hpp"
#include "core/present/sound.hpp"
#include "match/match_types.hpp"
#include "match/misiones.hpp"
#include "menus/board_scenes.hpp"
#include "menus/entrega.hpp"
#include "menus/scene_names.hpp"
#include "menus/titulo.hpp"
#include "pieces/estrella_bloque.hpp"
#include "pieces/explota_contador.hpp"
#include "pieces/granada.hpp"
#include "pieces/piedra.hpp"
#include "pieces/suministro.hpp"
#include "platform/runtime.hpp"
#include "progress/save_file.hpp"

namespace vorlen::menus {

std::string nombreNivel(int n) { return "Nivel" + std::to_string(n); }
std::string nombreCompeticion(int n) { return "Competicion" + std::to_string(n); }
std::string nombreDesafio(int n) { return "Desafio" + std::to_string(n); }

void registerTypes(platform::TypeRegistry& types) {
    types.add<Qtitulo>();
    // The match core.
    types.add<core::QparametrosIniciales>();
    types.add<core::QparametrosComunes>();
    types.add<core::QcontadorSeleccion>();
    types.add<core::Qgema>();
    types.add<core::Qsuelo>();
    // Special pieces.
    types.add<pieces::Qgranada>();
    types.add<pieces::Qcoin>();
    types.add<pieces::Qpiedra>();
    types.add<pieces::QexplotaContador>();
    types.add<pieces::QestrellaBloque>();
    types.add<pieces::QestrellaBloque2>();
    types.add<pieces::Qsuministro>();
    // Around the board.
    match::registerTypes(types);
    types.add<match::QmisionColor>();
    types.add<match::QmisionColor2>();
    types.add<match::QmisionColor3>();
}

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
                 const std::string& assetDir, std::vector<std::string>& warnings,
                 std::string& error) {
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
    std::vector<std::string> boards;
    for (int n = 1; n <= kChallengeBoards; ++n) boards.push_back(nombreDesafio(n));
    for (int n = 1; n <= kCampaignBoards; ++n) boards.push_back(nombreNivel(n));
    for (int n = 1; n <= kCompetitions; ++n) boards.push_back(nombreCompeticion(n));
    addBoardScenes(scenes, types, assetDir + "/boards", boards, warnings);
    return true;
}

platform::GameSetup gameSetup() {
    platform::GameSetup setup;
    setup.registerTypes = registerTypes;
    setup.buildScenes = buildScenes;
    setup.makeState = [] { return std::make_unique<core::MatchState>(); };
    setup.prepareBoard = entregarTablero;
    return setup;
}

}  // namespace vorlen::menus
