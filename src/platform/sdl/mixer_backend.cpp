/*
 * Plays effects and music through SDL_mixer. createMixerBackend opens the device and loads the
 * whole catalogue up front, so playing only looks a sound up by id. Effects share a fixed pool of
 * channels: playSound takes a snapshot of their use, chooseChannel picks one by priority and age,
 * and channels_ remembers what was started on each. Music has its own stream in SDL_mixer and
 * takes no effect channel.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <iostream>
#include <unordered_map>

#include "platform/sdl/host.hpp"
#include "platform/sdl/mixer_channels.hpp"

namespace vorlen::platform {

namespace {

constexpr int kChannels = 16;
constexpr int kMusicFadeInMs = 20;

}  // namespace

// A free channel wins at once; otherwise the lowest priority not above the new sound's is
// replaced, the oldest among equals. With all busy, priorities 5, 2, 2 and starts 1, 7, 4, a
// request of priority 3 gets channel 2, and one of priority 1 gets -1.
int chooseChannel(const std::vector<ChannelUse>& channels, int priority) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(channels.size()); ++i) {
        const ChannelUse& c = channels[static_cast<size_t>(i)];
        if (!c.busy) return i;
        if (c.priority > priority) continue;
        if (best < 0) {
            best = i;
            continue;
        }
        const ChannelUse& b = channels[static_cast<size_t>(best)];
        if (c.priority < b.priority || (c.priority == b.priority && c.started < b.started))
            best = i;
    }
    return best;
}

namespace {

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};

class MixerBackend final : public AudioBackend {
public:
    ~MixerBackend() override {
        if (open_) {
            Mix_HaltChannel(-1);
            Mix_HaltMusic();
        }
        // Chunks and music are freed while the mixer is still open and after playback has halted,
        // since SDL_mixer must not free them once the audio is closed.
        chunks_.clear();
        music_.clear();
        if (open_) Mix_CloseAudio();
        if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool init(const SoundCatalogue& sounds, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no audio device: ") + SDL_GetError();
            return false;
        }
        // Each flag is set only after its step succeeds, so when init fails the destructor undoes
        // just what was done.
        audioInit_ = true;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            error = std::string("no audio device: ") + Mix_GetError();
            return false;
        }
        open_ = true;
        Mix_AllocateChannels(kChannels);
        channels_.assign(kChannels, Playing{});
        for (const SoundInfo& sound : sounds.all()) load(sounds.folder(), sound);
        return true;
    }

    void playSound(const SoundInfo& sound, int priority, bool loop) override {
        auto it = chunks_.find(sound.id);
        if (it == chunks_.end()) return;
        std::vector<ChannelUse> use(channels_.size());
        for (int i = 0; i < kChannels; ++i) {
            // Whether a channel is busy is asked of the mixer, because a sound that ends by itself
            // leaves its record in channels_.
            use[static_cast<size_t>(i)] = {Mix_Playing(i) != 0,
                                           channels_[static_cast<size_t>(i)].priority,
                                           channels_[static_cast<size_t>(i)].started};
        }
        const int channel = chooseChannel(use, priority);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        if (Mix_PlayChannel(channel, it->second.get(), loop ? -1 : 0) < 0) return;
        // started_ is a running count, not a time: a smaller value means an earlier start.
        channels_[static_cast<size_t>(channel)] = {sound.id, priority, ++started_};
    }

    void stopSound(const SoundInfo& sound) override {
        for (int i = 0; i < kChannels; ++i) {
            Playing& p = channels_[static_cast<size_t>(i)];
            if (p.sound == sound.id && Mix_Playing(i)) Mix_HaltChannel(i);
            // Clears the record even where the sound has already finished.
            if (p.sound == sound.id) p = Playing{};
        }
    }

    void playMusic(const SoundInfo& track) override {
        auto it = music_.find(track.id);
        if (it == music_.end()) {
            // One music channel: a track that did not load still replaces the one playing.
            Mix_HaltMusic();
            return;
        }
        // A track loops with no silence at its ends, so its first sample is not zero: a short
        // fade-in keeps the start from clicking. Only the start fades, never the turn of a loop.
        Mix_FadeInMusic(it->second.get(), -1, kMusicFadeInMs);
    }

    void stopMusic() override { Mix_HaltMusic(); }

    void setVolumes(double music, double effects) override {
        // Volumes are fractions of MIX_MAX_VOLUME, which is 128, so 0.5 becomes 64.
        Mix_VolumeMusic(static_cast<int>(std::lround(music * MIX_MAX_VOLUME)));
        Mix_Volume(-1, static_cast<int>(std::lround(effects * MIX_MAX_VOLUME)));
    }

    void setPaused(bool paused) override {
        if (paused) {
            Mix_Pause(-1);
            Mix_PauseMusic();
        } else {
            Mix_Resume(-1);
            Mix_ResumeMusic();
        }
    }

private:
    struct Playing {
        int sound = -1;
        int priority = 0;
        long started = 0;
    };

    void load(const std::string& folder, const SoundInfo& sound) {
        // With an empty folder the file name is used alone; a leading slash would make it an
        // absolute path.
        const std::string path = folder.empty() ? sound.file : folder + "/" + sound.file;
        if (sound.music) {
            if (Mix_Music* m = Mix_LoadMUS(path.c_str())) {
                music_[sound.id].reset(m);
                return;
            }
        } else if (Mix_Chunk* c = Mix_LoadWAV(path.c_str())) {
            chunks_[sound.id].reset(c);
            return;
        }
        // A failed load is reported but does not fail init; the sound stays out of its map, so
        // playSound later ignores it.
        std::cerr << "missing asset: sound " << path << " (sound " << sound.name
                  << "): " << Mix_GetError() << "\n";
    }

    bool audioInit_ = false, open_ = false;
    std::unordered_map<int, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
    std::unordered_map<int, std::unique_ptr<Mix_Music, ChunkDeleter>> music_;
    std::vector<Playing> channels_;
    long started_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> createMixerBackend(const SoundCatalogue& sounds, std::string& error) {
    auto backend = std::make_unique<MixerBackend>();
    if (!backend->init(sounds, error)) return nullptr;
    return backend;
}

}  // namespace vorlen::platform
