#pragma once
// One board played headless, outside the runner: the board lab's matches and the score
// server's replays. The assets are loaded once and shared; each match gets a save folder of
// its own and the devices a game without a window, sound or services has.

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/match_state.hpp"
#include "platform/audio.hpp"
#include "platform/config.hpp"
#include "platform/debug_log.hpp"
#include "platform/game_services.hpp"
#include "platform/ini_file.hpp"
#include "platform/language.hpp"
#include "platform/random.hpp"
#include "platform/runtime.hpp"
#include "platform/scene.hpp"
#include "platform/sprites.hpp"
#include "platform/type_registry.hpp"
#include "platform/web.hpp"

namespace vorlen::menus {

// The game's assets and scenes.
struct GameAssets {
    std::string dir;
    platform::SpriteCatalogue sprites;
    platform::SoundCatalogue sounds;
    platform::GameConfig config;
    platform::TypeRegistry types;
    platform::SceneList scenes;

    // False with `error` when an asset or the scenes cannot be read.
    bool load(const std::string& assetDir, std::string& error);
};

// A fresh folder in the temporary directory, removed with the object.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    bool made() const { return !path_.empty(); }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The devices and runtime of one headless match, with its saves in `saveDir` read as the game
// reads them. Write what the match must find in its saves before `start`.
class HeadlessMatch {
public:
    HeadlessMatch(const GameAssets& assets, const std::string& saveDir, std::uint64_t seed,
                  const std::string& lang);

    // Hands the board over as its pop-up would and starts it; false with `error` if it cannot.
    bool start(const std::string& board, std::string& error);

    platform::IniStore saves;
    platform::Runtime& rt() { return rt_; }

private:
    platform::Random random_;
    platform::Language language_;
    platform::DebugLog debug_;
    platform::UnavailableServices services_;
    platform::RecordingWebPages web_;
    platform::SilentAudioBackend silent_;
    platform::Audio audio_;
    core::MatchState state_;
    platform::Devices devices_;
    platform::Runtime rt_;
};

}  // namespace vorlen::menus
