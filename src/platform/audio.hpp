#pragma once
// Sound on the frame loop. The game's view of what plays is a model kept here, frame by frame,
// from the lengths in the sound manifest, so that "does this sound play" and the music rule
// answer the same with a real mixer, a silent one or a recording one: a replay is exact.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/player_sound.hpp"

namespace vorlen::platform {

struct SoundInfo {
    int id = -1;
    std::string name;
    std::string file;  // relative to the sound folder
    int frames = 0;    // length in frames of game time (30 a second)
    bool music = false;
};

class SoundCatalogue {
public:
    // Reads the manifest written by the synthesizer: "id name file frames music|cue" lines.
    bool load(const std::string& manifestPath, std::string& error);
    void add(SoundInfo info);
    const SoundInfo* find(int id) const;
    const SoundInfo* find(std::string_view name) const;
    const std::string& folder() const { return folder_; }
    const std::vector<SoundInfo>& all() const { return sounds_; }

private:
    std::vector<SoundInfo> sounds_;
    std::unordered_map<int, size_t> byId_;
    std::string folder_;
};

// Where sound goes: the mixer, nowhere, or a list (tests).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playSound(const SoundInfo& sound, int priority, bool loop) = 0;
    virtual void stopSound(const SoundInfo& sound) = 0;
    virtual void playMusic(const SoundInfo& track) = 0;
    virtual void stopMusic() = 0;
    // The window went away or came back: hold or resume whatever plays.
    virtual void setPaused(bool paused) { (void)paused; }
    // How loud the music and the sound effects play, each 0 (silent) to 1 (as made).
    virtual void setVolumes(double music, double effects) {
        (void)music;
        (void)effects;
    }
};

class SilentAudioBackend final : public AudioBackend {
public:
    void playSound(const SoundInfo&, int, bool) override {}
    void stopSound(const SoundInfo&) override {}
    void playMusic(const SoundInfo&) override {}
    void stopMusic() override {}
};

class RecordingAudioBackend final : public AudioBackend {
public:
    // "sound 4 10", "loop 7 10", "stop 9", "music 8", "stopmusic", "volumes 0.5 1"
    std::vector<std::string> calls;
    void playSound(const SoundInfo& s, int priority, bool loop) override;
    void stopSound(const SoundInfo& s) override;
    void playMusic(const SoundInfo& t) override;
    void stopMusic() override;
    void setVolumes(double music, double effects) override;
};

class Audio {
public:
    Audio(const SoundCatalogue& catalogue, AudioBackend& backend)
        : catalogue_(catalogue), backend_(&backend) {}

    void setBackend(AudioBackend& backend) { backend_ = &backend; }

    // The player's choice of sound: how loud the backend plays, never what the game thinks
    // plays. `usePlayerSound` takes the choice kept from an earlier run; `changePlayerSound`
    // is the player changing it, and tells the listener (which keeps it for the next run).
    const PlayerSound& playerSound() const { return player_; }
    void usePlayerSound(const PlayerSound& settings);
    void changePlayerSound(const PlayerSound& settings);
    void setPlayerSoundListener(std::function<void(const PlayerSound&)> listener) {
        listener_ = std::move(listener);
    }

    // Plays a sound once (or looping); an unknown id does nothing.
    void playSound(int id, int priority, bool loop = false);
    void stopSound(int id);
    // True while the sound has frames left to play, or while it is the looping music.
    bool isPlaying(int id) const;

    // One music channel: starting a track replaces the one that plays.
    void playMusic(int track);
    void stopMusic();
    int music() const { return music_; }  // -1 when no music plays

    // Sounds and tracks started during the current frame, in order (dumps).
    const std::vector<int>& startedThisFrame() const { return started_; }
    // End of a frame: sounds age by one frame; the started list empties.
    void endFrame();

private:
    const SoundCatalogue& catalogue_;
    AudioBackend* backend_;
    std::unordered_map<int, int> framesLeft_;  // sounds that play, by id
    std::vector<int> looping_;
    int music_ = -1;
    std::vector<int> started_;
    PlayerSound player_;
    std::function<void(const PlayerSound&)> listener_;
};

}  // namespace vorlen::platform
