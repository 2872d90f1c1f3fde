/*
 * Turns the player's sound choices into numbers in one section of a shared ini file and back, and
 * works out the choices that follow a command. Nothing is kept between calls: the caller holds the
 * settings, passes them in and stores what comes back. A command changes only the copy it returns,
 * so it reaches the file only when the caller saves it.
 */
#include "platform/player_sound.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ini_file.hpp"

namespace vorlen::platform {

namespace {

constexpr char kSection[] = "sound";

// Only exactly 0 or 1 counts as a flag; 2 or 0.5 gives the fallback.
bool readFlag(const IniDocument& file, const char* key, bool fallback) {
    const double value = file.real(kSection, key, fallback ? 1 : 0);
    return value == 0 || value == 1 ? value == 1 : fallback;
}

int readVolume(const IniDocument& file, const char* key) {
    const double value = file.real(kSection, key, PlayerSound::kSteps);
    // Negating the range test also catches NaN, which fails both comparisons. A fraction such as
    // 7.5 gives full volume, not 7.
    if (!(value >= 0 && value <= PlayerSound::kSteps) || value != std::floor(value))
        return PlayerSound::kSteps;
    return static_cast<int>(value);
}

}  // namespace

PlayerSound applySoundCommand(PlayerSound s, SoundCommand command) {
    // Stepping leaves the on/off flag alone, so a muted volume can change and stay muted.
    auto step = [](int volume, int by) { return std::clamp(volume + by, 0, PlayerSound::kSteps); };
    switch (command) {
        case SoundCommand::ToggleMusic:
            s.musicOn = !s.musicOn;
            break;
        case SoundCommand::ToggleEffects:
            s.effectsOn = !s.effectsOn;
            break;
        case SoundCommand::MusicQuieter:
            s.musicVolume = step(s.musicVolume, -1);
            break;
        case SoundCommand::MusicLouder:
            s.musicVolume = step(s.musicVolume, 1);
            break;
        case SoundCommand::EffectsQuieter:
            s.effectsVolume = step(s.effectsVolume, -1);
            break;
        case SoundCommand::EffectsLouder:
            s.effectsVolume = step(s.effectsVolume, 1);
            break;
    }
    return s;
}

PlayerSound loadPlayerSound(const std::string& path) {
    IniDocument file;
    file.load(path);
    PlayerSound s;
    s.musicOn = readFlag(file, "music", true);
    s.effectsOn = readFlag(file, "effects", true);
    s.musicVolume = readVolume(file, "musicVolume");
    s.effectsVolume = readVolume(file, "effectsVolume");
    return s;
}

bool savePlayerSound(const std::string& path, const PlayerSound& s, std::string& error) {
    IniDocument file;
    // Loaded first because the save writes this whole document: starting empty would lose the
    // other sections.
    file.load(path);
    file.setReal(kSection, "music", s.musicOn ? 1 : 0);
    file.setReal(kSection, "effects", s.effectsOn ? 1 : 0);
    file.setReal(kSection, "musicVolume", s.musicVolume);
    file.setReal(kSection, "effectsVolume", s.effectsVolume);
    return file.save(path, &error);
}

}  // namespace vorlen::platform
