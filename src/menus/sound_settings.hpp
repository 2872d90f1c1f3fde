#pragma once
// The player's sound settings, reached from the title's gear: music and sound effects each on
// or off and each at a volume. They change only how loud the mixer plays (platform/
// player_sound.hpp); the game's own sound flag works underneath as before, and nothing of it
// goes into the save file.

#include "platform/object.hpp"
#include "platform/player_sound.hpp"
#include "platform/runtime.hpp"

namespace vorlen::menus {

// The gear in the title's top right corner: opens the settings pop-up, unless one is open or
// a wipe runs.
class QbotonAjustes final : public platform::Object {
    VORLEN_OBJECT(QbotonAjustes, platform::Object)
public:
    void onCreate() override;
    void onTap() override;
};

inline constexpr double kGearX = 560, kGearY = 16;

// The pop-up, over everything on the screen. Cue 3 as it opens and closes (as every pop-up);
// its close button and the back key close it. While it is open the menu behind ignores taps
// and the back key.
class QmenuAjustes final : public platform::Object {
    VORLEN_OBJECT(QmenuAjustes, platform::Object)
public:
    void onCreate() override;
    void onPress(int touch) override;
    void onKey(platform::Key key) override;
    void onDraw(platform::Canvas&) override {}
    void onDrawScreen(platform::Canvas& canvas) override;

    // Closes the pop-up: cue 3, and it goes.
    void close();

private:
    long openedOnFrame_ = -1;
};

// Where the pop-up's panel stands on the screen, and its parts, relative to the panel: a row
// for the music and one for the sound effects, each a switch and a volume of ten steps between
// a quieter and a louder button, and the close button at the foot.
inline constexpr double kPanelX = 80, kPanelY = 250;
inline constexpr double kRowMusicY = 70, kRowEffectsY = 230;  // top of each row
inline constexpr double kSwitchLeft = 320, kSwitchRight = 440, kSwitchHeight = 48;
inline constexpr double kVolumeTop = 78, kVolumeHeight = 48;  // below the row's top
inline constexpr double kQuieterLeft = 40, kLouderLeft = 392, kStepButtonWidth = 48;
inline constexpr double kStepsLeft = 104, kStepsRight = 376;
inline constexpr double kCloseLeft = 140, kCloseRight = 340, kCloseTop = 380, kCloseBottom = 428;

// What a press at a point of the screen does in the pop-up: a sound command, closing it, or
// nothing (a press beside every button). Each button answers over a finger's touch box
// (insideTouchBox): the rows are spaced so that no two boxes meet.
struct SettingsPress {
    enum Kind { Nothing, Command, Close } kind = Nothing;
    platform::SoundCommand command = platform::SoundCommand::ToggleMusic;
};
SettingsPress settingsPressAt(double screenX, double screenY);

// True while the settings pop-up is open: the menu's buttons and back key wait.
bool settingsOpen(platform::Runtime& rt);

}  // namespace vorlen::menus
