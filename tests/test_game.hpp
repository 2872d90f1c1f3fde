#pragma once
// A game runtime for tests: every device is a test double (recorded sound, scripted services,
// a fresh save folder), the scenes and types are the test's own.

#include <memory>
#include <string>
#include <vector>

#include "core/match_state.hpp"
#include "menus/game_setup.hpp"
#include "temp_folder.hpp"
#include "platform/audio.hpp"
#include "platform/config.hpp"
#include "platform/debug_log.hpp"
#include "platform/game_services.hpp"
#include "platform/ini_file.hpp"
#include "platform/language.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/sprites.hpp"
#include "platform/type_registry.hpp"
#include "platform/web.hpp"
#include "progress/save_file.hpp"

namespace vorlen::testing {

struct TestGame {
    platform::SpriteCatalogue sprites;
    platform::SoundCatalogue sounds;
    platform::RecordingAudioBackend soundOut;
    platform::Audio audio{sounds, soundOut};
    platform::Random random{12345};
    TempFolder folder;
    platform::IniStore saves{folder.str()};
    platform::Language language;
    platform::DebugLog debug;
    platform::ScriptedServices services;
    platform::RecordingWebPages web;
    platform::GameConfig config;
    platform::TypeRegistry types;
    platform::SceneList scenes;
    core::MatchState state;
    std::unique_ptr<platform::Runtime> rt;

    TestGame() {
        // The game's own match and pieces behind the core's ports, as the game plugs them.
        menus::plugPorts(state);
        saves.setValueRule(progress::checkSavedValue);
        saves.setLanguage(&language);
        debug.setKeep(true);
        language.setOverride("es");
        // The game's own pictures, so that boxes, taps and overlaps are the real ones.
        std::string error;
        sprites.loadFolder(std::string(VORLEN_TEST_ASSET_DIR) + "/sprites", error);
        // A 64-pixel square picture with its origin at the top-left corner, as a board cell.
        sprites.add({"cell", "cell.svg", 1, 64, 64, 0, 0});
        for (int id : {0, 1, 2, 3, 4, 11, 12, 13, 14, 9, 10})
            sounds.add({id, "cue", "cue.wav", 15, false});
        for (int id : {5, 6, 7, 8}) sounds.add({id, "track", "track.wav", 900, true});
    }

    platform::SceneDefinition& scene(const std::string& name) {
        platform::SceneDefinition s;
        s.name = name;
        return scenes.at(scenes.add(std::move(s)));
    }

    platform::Runtime& start(const std::string& name) {
        platform::Devices devices{audio, random, saves, language, debug,
                                  services, web, config, sprites};
        rt = std::make_unique<platform::Runtime>(types, scenes, devices, state);
        rt->start(name);
        return *rt;
    }

    void frame(const std::vector<platform::InputEvent>& events = {}) {
        platform::NullCanvas canvas;
        rt->runFrame(events, canvas);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // Touch 0 goes down at a screen point in the next frame.
    void tap(double x, double y) {
        platform::InputEvent down;
        down.frame = rt->frameNumber() + 1;
        down.kind = platform::InputEvent::Down;
        down.x = x;
        down.y = y;
        frame({down});
        platform::InputEvent up = down;
        up.frame = rt->frameNumber() + 1;
        up.kind = platform::InputEvent::Up;
        frame({up});
    }
};

}  // namespace vorlen::testing
