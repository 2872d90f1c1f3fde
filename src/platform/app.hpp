#pragma once
// How the game plugs into the platform: its object types, its scenes and its match-wide
// record. The runner (platform/runner.hpp) reads the command line and runs it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/game_services.hpp"
#include "platform/ini_file.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/type_registry.hpp"

namespace vorlen::platform {

struct GameSetup {
    std::function<void(TypeRegistry&)> registerTypes;
    // False with `error` when the game's scene data cannot be read at all; `warnings` names
    // data that was passed over (the game still runs).
    std::function<bool(SceneList&, const TypeRegistry&, const std::string& assetDir,
                       std::vector<std::string>& warnings, std::string& error)>
        buildScenes;
    std::function<std::unique_ptr<GlobalState>()> makeState;
    // `--play NAME`: hands the board's settings over as its pop-up would, before the board's
    // scene is built. False with `error` when NAME is no board of the game.
    std::function<bool(Runtime&, const std::string& board, std::string& error)> prepareBoard;
    // As a scene is built: true for a board, with `match.board` and `match.handoff` filled in.
    std::function<bool(Runtime&, MatchRecord& match)> boardStarting;
    // As a board's scene is built with the score server's ticket: writes the ticket's
    // hand-off where the board reads it.
    std::function<void(Runtime&, const std::map<std::string, double>& handoff)> handOverTicket;
    // Once a frame during a board: true once its match has ended, with `match.score` and
    // `match.booster` filled in.
    std::function<bool(Runtime&, MatchRecord& match)> boardEnded;
    // Holds each number read from the save files to its key's range.
    ValueRule savedValueRule = nullptr;
};

}  // namespace vorlen::platform
