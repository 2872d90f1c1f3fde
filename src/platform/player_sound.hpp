#pragma once
// What the player chooses for the sound: music and sound effects each on or off, each at a
// volume. It sits above the game's own sound flag and never changes what the game thinks
// plays (so replays and dumps stay the same); it only sets how loud the mixer plays it. It is
// kept with the window's settings, in window.ini beside the save files, never in the save file.

#include <string>

namespace vorlen::platform {

struct PlayerSound {
    // Volumes go in tenths, from silent to full.
    static constexpr int kSteps = 10;

    bool musicOn = true;
    bool effectsOn = true;
    int musicVolume = kSteps;
    int effectsVolume = kSteps;

    // What the mixer plays at, 0 to 1.
    double musicGain() const { return musicOn ? double(musicVolume) / kSteps : 0; }
    double effectsGain() const { return effectsOn ? double(effectsVolume) / kSteps : 0; }

    bool operator==(const PlayerSound&) const = default;
};

// The desktop's sound keys, and the settings pop-up's buttons.
enum class SoundCommand {
    ToggleMusic,
    ToggleEffects,
    MusicQuieter,
    MusicLouder,
    EffectsQuieter,
    EffectsLouder,
};

// The settings after a command; volumes stop at silent and full.
PlayerSound applySoundCommand(PlayerSound settings, SoundCommand command);

// The [sound] section of the window's settings file; what is missing or out of range reads as
// its default, so a hand-edited file never silences the game by mistake.
PlayerSound loadPlayerSound(const std::string& path);
// Writes the [sound] section and keeps every other section of the file as it was. False (with
// `error`) when the file cannot be written.
bool savePlayerSound(const std::string& path, const PlayerSound& settings, std::string& error);

}  // namespace vorlen::platform
