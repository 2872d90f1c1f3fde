/*
 * Runs a board without a window, using the same type registration, scenes and ports as the game
 * itself. GameAssets::load must succeed first; a HeadlessMatch is then built on those assets with
 * a save folder, which a ScratchFolder can provide, and start hands the board over and sets the
 * runtime going. Between construction and start the caller may fill the saves.
 */
#include "menus/headless_match.hpp"

#include <stdlib.h>

#include <vector>

#include "menus/board_handoff.hpp"
#include "menus/game_setup.hpp"
#include "progress/save_file.hpp"

namespace vorlen::menus {

namespace fs = std::filesystem;

bool GameAssets::load(const std::string& assetDir, std::string& error) {
    dir = assetDir;
    if (!sprites.loadFolder(dir + "/sprites", error) ||
        !sounds.load(dir + "/sound/sounds.txt", error) || !config.load(dir + "/config.ini", error))
        return false;
    // Types are registered before the scenes are built, since board files are checked against
    // them. Only the first registration problem is reported.
    registerTypes(types);
    if (!types.problems().empty()) {
        error = types.problems().front();
        return false;
    }
    std::vector<std::string> warnings;
    return buildScenes(scenes, types, dir, warnings, error);
}

ScratchFolder::ScratchFolder(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable string. On
    // failure path_ stays empty, made() is false and the destructor removes nothing.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
}

// Members are initialised in the order of their declaration in the class, not of this list.
// silent_ must stay declared before audio_, and devices_ and state_ before rt_, because each is
// passed on to the later one.
HeadlessMatch::HeadlessMatch(const GameAssets& assets, const std::string& saveDir,
                             std::uint64_t seed, const std::string& lang)
    : saves(saveDir),
      random_(seed),
      audio_(assets.sounds, silent_),
      devices_{audio_, random_, saves, language_, debug_, services_, web_, assets.config,
               assets.sprites},
      rt_(assets.types, assets.scenes, devices_, state_) {
    saves.setValueRule(progress::checkSavedValue);
    random_.setSeedFixed(true);
    language_.setOverride(lang);
    plugPorts(state_);
}

bool HeadlessMatch::start(const std::string& board, std::string& error) {
    // A refused handover returns before the runtime is started, with the reason in `error`.
    if (!handOverBoard(rt_, board, error)) return false;
    rt_.start(board);
    return true;
}

}  // namespace vorlen::menus
