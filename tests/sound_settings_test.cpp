// The player's sound settings: the title's gear and its pop-up, the commands they and the
// desktop keys give, how they set the mixer's volumes over the game's own sound flag, and how
// they are kept with the window's settings from one run to the next.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/match_state.hpp"
#include "core/present/sound.hpp"
#include "menu_game.hpp"
#include "menus/game_setup.hpp"
#include "menus/sound_settings.hpp"
#include "menus/title_screen.hpp"
#include "platform/player_sound.hpp"
#include "platform/runner.hpp"
#include "temp_folder.hpp"
#include "windowed_host.hpp"

namespace vorlen::testing {
namespace {

using platform::PlayerSound;
using platform::SoundCommand;

PlayerSound sound(bool musicOn, int musicVolume, bool effectsOn, int effectsVolume) {
    PlayerSound s;
    s.musicOn = musicOn;
    s.musicVolume = musicVolume;
    s.effectsOn = effectsOn;
    s.effectsVolume = effectsVolume;
    return s;
}

TEST(PlayerSound, CommandsSwitchAndStepWithinSilentAndFull) {
    struct Case {
        PlayerSound before;
        SoundCommand command;
        PlayerSound after;
    };
    const Case cases[] = {
        {sound(true, 10, true, 10), SoundCommand::ToggleMusic, sound(false, 10, true, 10)},
        {sound(false, 4, true, 10), SoundCommand::ToggleMusic, sound(true, 4, true, 10)},
        {sound(true, 10, true, 10), SoundCommand::ToggleEffects, sound(true, 10, false, 10)},
        {sound(true, 10, true, 10), SoundCommand::MusicLouder, sound(true, 10, true, 10)},
        {sound(true, 10, true, 10), SoundCommand::MusicQuieter, sound(true, 9, true, 10)},
        {sound(true, 0, true, 3), SoundCommand::MusicQuieter, sound(true, 0, true, 3)},
        {sound(true, 5, true, 0), SoundCommand::EffectsQuieter, sound(true, 5, true, 0)},
        {sound(true, 5, true, 0), SoundCommand::EffectsLouder, sound(true, 5, true, 1)},
        // A volume changes while its sound is off, and is there when it comes back on.
        {sound(false, 5, true, 7), SoundCommand::MusicLouder, sound(false, 6, true, 7)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(applySoundCommand(c.before, c.command), c.after) << int(c.command);
    EXPECT_DOUBLE_EQ(sound(true, 4, false, 7).musicGain(), 0.4);
    EXPECT_DOUBLE_EQ(sound(true, 4, false, 7).effectsGain(), 0);
}

// What a hand-edited or damaged file says is read where it makes sense; anything else reads as
// the default, so that a bad file never silences the game.
TEST(PlayerSound, TheFileReadsWhatMakesSenseAndDefaultsTheRest) {
    struct Case {
        const char* text;
        PlayerSound expected;
    };
    const Case cases[] = {
        {"", PlayerSound{}},
        {"[window]\nwidth=500\n", PlayerSound{}},
        {"[sound]\nmusic=0\neffects=1\nmusicVolume=3\neffectsVolume=0\n", sound(false, 3, true, 0)},
        {"[sound]\nmusic=2\neffects=-1\nmusicVolume=11\neffectsVolume=2.5\n", PlayerSound{}},
        {"[sound]\nmusic=off\nmusicVolume=loud\n", PlayerSound{}},
        {"[sound]\neffects=0\n", sound(true, 10, false, 10)},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.file("window.ini");
        writeBytes(path, c.text);
        EXPECT_EQ(platform::loadPlayerSound(path), c.expected) << c.text;
    }
    EXPECT_EQ(platform::loadPlayerSound(folder.file("absent.ini")), PlayerSound{});
}

TEST(SettingsPopup, PressesFindTheirButtons) {
    using menus::SettingsPress;
    struct Case {
        double x, y;  // screen
        SettingsPress::Kind kind;
        SoundCommand command;
    };
    const double px = menus::kPanelX, py = menus::kPanelY;
    const Case cases[] = {
        {px + 380, py + menus::kRowMusicY + 20, SettingsPress::Command, SoundCommand::ToggleMusic},
        {px + 60, py + menus::kRowMusicY + 100, SettingsPress::Command, SoundCommand::MusicQuieter},
        {px + 410, py + menus::kRowMusicY + 100, SettingsPress::Command, SoundCommand::MusicLouder},
        {px + 380, py + menus::kRowEffectsY + 20, SettingsPress::Command,
         SoundCommand::ToggleEffects},
        {px + 60, py + menus::kRowEffectsY + 100, SettingsPress::Command,
         SoundCommand::EffectsQuieter},
        {px + 410, py + menus::kRowEffectsY + 100, SettingsPress::Command,
         SoundCommand::EffectsLouder},
        {px + 240, py + 400, SettingsPress::Close, SoundCommand::ToggleMusic},
        // The label, the volume's steps, the panel's edge and the screen beside it.
        {px + 60, py + menus::kRowMusicY + 20, SettingsPress::Nothing, SoundCommand::ToggleMusic},
        {px + 240, py + menus::kRowMusicY + 100, SettingsPress::Nothing, SoundCommand::ToggleMusic},
        {px + 2, py + 2, SettingsPress::Nothing, SoundCommand::ToggleMusic},
        {20, 20, SettingsPress::Nothing, SoundCommand::ToggleMusic},
    };
    for (const Case& c : cases) {
        const SettingsPress p = menus::settingsPressAt(c.x, c.y);
        EXPECT_EQ(p.kind, c.kind) << c.x << ", " << c.y;
        if (p.kind == SettingsPress::Command) {
            EXPECT_EQ(p.command, c.command) << c.x << ", " << c.y;
        }
    }
}

struct TitleWithSettings : MenuGame {
    TitleWithSettings() {
        start("Inicio");
        pastWipe();
        soundOut.calls.clear();
    }
    void openSettings() { tapOn(only<menus::QbotonAjustes>()); }
    // A press on the pop-up at a point of its panel.
    void pressPanel(double x, double y) { tap(menus::kPanelX + x, menus::kPanelY + y); }
    void pressMusicSwitch() { pressPanel(380, menus::kRowMusicY + 20); }
    void pressEffectsLouder() { pressPanel(410, menus::kRowEffectsY + 100); }
    void pressEffectsSwitch() { pressPanel(380, menus::kRowEffectsY + 20); }
    std::vector<std::string> volumeCalls() const {
        std::vector<std::string> v;
        for (const std::string& c : soundOut.calls)
            if (c.rfind("volumes ", 0) == 0) v.push_back(c);
        return v;
    }
};

TEST(SettingsPopup, TheGearOpensItAndTheMenuWaitsBehindIt) {
    TitleWithSettings game;
    game.openSettings();
    ASSERT_TRUE(menus::settingsOpen(*game.rt));
    EXPECT_EQ(game.cues(core::kCuePanel), 1);
    // A second tap on the gear opens no second pop-up; the buttons behind do nothing.
    game.openSettings();
    EXPECT_EQ(game.rt->count<menus::QmenuAjustes>(), 1);
    game.tapOn(game.only<menus::Qcampa>());
    game.tapOn(game.only<menus::Qvotanos>());
    EXPECT_EQ(game.rt->sceneName(), "Inicio");
    EXPECT_TRUE(game.web.opened.empty());
    // The back key closes the pop-up instead of ending the game; the next one ends it.
    game.press(platform::Key::Back);
    EXPECT_FALSE(menus::settingsOpen(*game.rt));
    EXPECT_FALSE(game.rt->ended());
    EXPECT_EQ(game.cues(core::kCuePanel), 2);
    game.press(platform::Key::Back);
    EXPECT_TRUE(game.rt->ended());
}

TEST(SettingsPopup, TheCloseButtonClosesItAndTheMenuAnswersAgain) {
    TitleWithSettings game;
    game.openSettings();
    game.pressPanel(240, 400);
    EXPECT_FALSE(menus::settingsOpen(*game.rt));
    game.tapOn(game.only<menus::Qcampa>());
    EXPECT_EQ(game.rt->sceneName(), "mapaMundi1");
}

TEST(SettingsPopup, TheGearWaitsForTheWipe) {
    MenuGame game;
    game.start("Inicio");
    game.tapOn(game.only<menus::QbotonAjustes>());
    EXPECT_FALSE(menus::settingsOpen(*game.rt));
}

// The player's switches set the mixer's volumes and nothing else: the music the game thinks
// plays and the cues it starts are the same, so replays and dumps do not change.
TEST(SettingsPopup, SwitchesSetTheMixerNotTheGame) {
    TitleWithSettings game;
    std::vector<PlayerSound> told;
    game.audio.setPlayerSoundListener([&](const PlayerSound& s) { told.push_back(s); });
    game.openSettings();
    game.pressMusicSwitch();
    EXPECT_FALSE(game.audio.playerSound().musicOn);
    EXPECT_EQ(game.volumeCalls(), (std::vector<std::string>{"volumes 0 1"}));
    EXPECT_EQ(game.audio.music(), core::kMusicIntro);

    // The effects answer with cue 4 at their new level, also while switched off: the game's
    // cue still plays, the mixer plays it silent.
    game.pressEffectsSwitch();
    game.pressEffectsLouder();
    EXPECT_EQ(game.volumeCalls(), (std::vector<std::string>{"volumes 0 1", "volumes 0 0"}));
    EXPECT_EQ(game.cues(core::kCueStart), 2);
    ASSERT_EQ(told.size(), 2u);  // the louder press at full volume changed nothing
    EXPECT_EQ(told.back(), sound(false, 10, false, 10));
}

// The game's own sound flag still decides whether a cue plays at all, under the player's
// settings: with the flag off the effects' buttons start no cue.
TEST(SettingsPopup, TheGamesSoundFlagWorksUnderneath) {
    for (const bool flag : {true, false}) {
        TitleWithSettings game;
        game.state.sonidoFX = flag;
        game.openSettings();
        game.pressPanel(60, menus::kRowEffectsY + 100);
        EXPECT_EQ(game.audio.playerSound().effectsVolume, 9);
        EXPECT_EQ(game.cues(core::kCueStart), flag ? 1 : 0) << flag;
        EXPECT_EQ(game.cues(core::kCuePanel), flag ? 1 : 0) << flag;
    }
}

// One run turns the music off and the effects down from the pop-up; the next run starts with
// the mixer set so, and the save file knows nothing of it.
TEST(SettingsKept, AcrossRunsBesideTheWindowNotInTheSaveFile) {
    TempFolder folder;
    const std::string data = (folder.path() / "data").string();
    const double x = menus::kPanelX, y = menus::kPanelY;
    std::ofstream(folder.path() / "choose.txt")
        << "30 tap " << menus::kGearX + 32 << " " << menus::kGearY + 32 << "\n"
        << "33 tap " << x + 380 << " " << y + menus::kRowMusicY + 20 << "\n"
        << "36 tap " << x + 60 << " " << y + menus::kRowEffectsY + 100 << "\n"
        << "39 tap " << x + 60 << " " << y + menus::kRowEffectsY + 100 << "\n";
    auto run = [&](platform::RunnerHost& host, const std::string& script, bool headless) {
        std::vector<std::string> args = {"--assets", VORLEN_TEST_ASSET_DIR, "--data-dir", data,
                                         "--seed", "1", "--frames", "45"};
        if (!script.empty()) {
            args.push_back("--input");
            args.push_back((folder.path() / script).string());
        }
        if (headless) args.push_back("--headless");
        return platform::runGame(args, menus::gameSetup(), host);
    };
    platform::HeadlessHost headless("vorlen");
    ASSERT_EQ(run(headless, "choose.txt", true), 0);
    const std::string saveFile = readBytes(data + "/vorlen.tyl");

    WindowedHost next;
    ASSERT_EQ(run(next, "", false), 0);
    ASSERT_FALSE(next.mixerVolumes.empty());
    EXPECT_DOUBLE_EQ(next.mixerVolumes.front().first, 0);
    EXPECT_DOUBLE_EQ(next.mixerVolumes.front().second, 0.8);
    EXPECT_EQ(platform::loadPlayerSound(data + "/window.ini"), sound(false, 10, true, 8));
    EXPECT_EQ(saveFile.find("sound"), std::string::npos);
    EXPECT_EQ(saveFile.find("music"), std::string::npos);
}

}  // namespace
}  // namespace vorlen::testing
