/*
 * Hands the platform one GameSetup whose hooks register the object types, build the scene list,
 * make the match state and carry a board's hand-over, start and end. buildScenes adds the menu
 * scenes and lets a define routine fill in each of them, then lists the board names and leaves the
 * boards to addBoardScenes. Scene names tie the parts together: the menu buttons and the back
 * key's rule compare or pass the same strings that the table here gives to the scenes.
 */
#include "menus/game_setup.hpp"

#include "core/contador_seleccion.hpp"
#include "core/gema.hpp"
#include "core/match_state.hpp"
#include "core/parametros.hpp"
#include "match/core_port.hpp"
#include "match/missions.hpp"
#include "menus/board_scenes.hpp"
#include "menus/board_handoff.hpp"
#include "menus/ranking.hpp"
#include "menus/scene_names.hpp"
#include "menus/menu_scenes.hpp"
#include "pieces/core_port.hpp"
#include "pieces/estrella_bloque.hpp"
#include "pieces/explota_contador.hpp"
#include "pieces/granada.hpp"
#include "pieces/piedra.hpp"
#include "pieces/suministro.hpp"
#include "platform/runtime.hpp"
#include "progress/save_file.hpp"
#include "tools/ray_launchers.hpp"
#include "tools/scimitar.hpp"

namespace vorlen::menus {

// The number goes in unpadded: 7 gives "Nivel7" and 12 gives "Nivel12".
std::string campaignSceneName(int n) { return "Nivel" + std::to_string(n); }
std::string competitionSceneName(int n) { return "Competicion" + std::to_string(n); }
std::string challengeSceneName(int n) { return "Desafio" + std::to_string(n); }


bool buildScenes(platform::SceneList& scenes, const platform::TypeRegistry& types,
                 const std::string& assetDir, std::vector<std::string>& warnings,
                 std::string& error) {
    (void)error;
    // The loop below is done with the returned reference before the next scene is added. Name and
    // colour are set first, so a define routine can still replace the colour.
    auto add = [&](std::string name) -> platform::SceneDefinition& {
        platform::SceneDefinition scene;
        scene.name = std::move(name);
        scene.backgroundColour = platform::Colour{18, 12, 40};
        return scenes.at(scenes.add(std::move(scene)));
    };

    // The menu scenes first, in the order of the scene list.
    const std::pair<const char*, void (*)(platform::SceneDefinition&)> menus[] = {
        {"Inicio", defineTitle},
        {"Creditos", defineCredits},
        {"mapaMundi1", defineWorldMap},
        {"RoomCompeticion", defineCompetitionSelection},
        {"roomDesafio", defineChallengeSelection},
        {"RoomPuntos", defineRanking},
        {"roomAyuda", defineHelp},
        {"roomGranadas", defineGrenadesHelp},
        {"roomScimitar", defineScimitarHelp},
        {"roomPrueba", defineTestRoom},
    };
    for (const auto& [name, defineScene] : menus) defineScene(add(name));
    // Challenge boards come before the campaign so that every one lies below index 100, the
    // limit of the challenge play button's lookup; every board lies below 150.
    std::vector<std::string> boards;
    for (int n = 1; n <= kChallengeBoards; ++n) boards.push_back(challengeSceneName(n));
    for (int n = 1; n <= kCampaignBoards; ++n) boards.push_back(campaignSceneName(n));
    for (int n = 1; n <= kCompetitions; ++n) boards.push_back(competitionSceneName(n));
    // Trouble with a board is reported through `warnings`: the result is true whatever this call
    // finds, and `error` stays untouched.
    addBoardScenes(scenes, types, assetDir + "/boards", boards, warnings);
    return true;
}

void plugPorts(core::MatchState& state) {
    state.ports.match = match::corePort();
    state.ports.pieces = pieces::corePort();
}

platform::GameSetup gameSetup() {
    platform::GameSetup setup;
    setup.registerTypes = registerTypes;
    setup.buildScenes = buildScenes;
    // Each call makes a state of its own and plugs its ports before the platform receives it.
    setup.makeState = [] {
        auto state = std::make_unique<core::MatchState>();
        plugPorts(*state);
        return state;
    };
    setup.prepareBoard = handOverBoard;
    setup.boardStarting = boardStarting;
    setup.handOverTicket = [](platform::Runtime& rt, const std::map<std::string, double>& handoff) {
        writeTicketHandoff(rt.devices().saves, handoff);
    };
    setup.boardEnded = boardEnded;
    setup.savedValueRule = progress::checkSavedValue;
    return setup;
}

}  // namespace vorlen::menus
