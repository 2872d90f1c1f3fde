/*
 * Loads the list of known sounds and keeps the model of what is playing, sending each accepted
 * change on to the backend. A request looks its id up in the catalogue first, then updates the
 * model, where sounds played once count down frames, loops stay in a list and music has a single
 * slot. Questions about what plays are answered from that model and never from the backend.
 * endFrame must run once per frame, after the list of started sounds has been read, or sounds
 * would not run out on time.
 */
#include "platform/audio.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorlen::platform {

bool SoundCatalogue::load(const std::string& manifestPath, std::string& error) {
    std::ifstream in(manifestPath);
    if (!in) {
        error = "missing asset: sound manifest " + manifestPath;
        return false;
    }
    // Cleared only once the manifest is open, so a missing file leaves the earlier catalogue in
    // place. An error further down returns false with the lines before it already added.
    sounds_.clear();
    byId_.clear();
    folder_ = std::filesystem::path(manifestPath).parent_path().string();

    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // A hash starts a comment anywhere in a line, so no name or file in the manifest can
        // contain one.
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        SoundInfo info;
        std::string kind, extra;
        if (!(fields >> info.id)) {
            // A line with nothing but blanks is allowed; anything else must start with an id.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            error = manifestPath + ":" + std::to_string(lineNumber) + ": expected a sound id";
            return false;
        }
        // Exactly five fields pass: "7 click click.wav 12 cue" is accepted, while a sixth word
        // makes the read of extra succeed and refuses the line. Negative ids are refused because
        // -1 stands for no music.
        if (!(fields >> info.name >> info.file >> info.frames >> kind) || (fields >> extra) ||
            (kind != "music" && kind != "cue") || info.frames <= 0 || info.id < 0) {
            error = manifestPath + ":" + std::to_string(lineNumber) +
                    ": expected \"id name file frames music|cue\"";
            return false;
        }
        // Checked here because add() would silently replace an entry with the same id, and a
        // lookup by name would only reach the first of two.
        if (find(info.id) || find(std::string_view(info.name))) {
            error = manifestPath + ":" + std::to_string(lineNumber) + ": sound " +
                    std::to_string(info.id) + " (" + info.name + ") listed twice";
            return false;
        }
        info.music = kind == "music";
        const std::filesystem::path file = std::filesystem::path(folder_) / info.file;
        // With an error code the check does not throw; a file that cannot be examined is reported
        // as missing.
        std::error_code missing;
        if (!std::filesystem::is_regular_file(file, missing)) {
            error = "missing asset: sound " + file.string();
            return false;
        }
        add(std::move(info));
    }
    return true;
}

void SoundCatalogue::add(SoundInfo info) {
    const auto known = byId_.find(info.id);
    if (known != byId_.end()) {
        // Replacing in place keeps the index, so byId_ stays right. Adding a new entry may move
        // the vector's contents, so pointers from find() must not be kept across add().
        sounds_[known->second] = std::move(info);
        return;
    }
    byId_[info.id] = sounds_.size();
    sounds_.push_back(std::move(info));
}

const SoundInfo* SoundCatalogue::find(int id) const {
    const auto known = byId_.find(id);
    return known == byId_.end() ? nullptr : &sounds_[known->second];
}

const SoundInfo* SoundCatalogue::find(std::string_view name) const {
    for (const SoundInfo& sound : sounds_)
        if (sound.name == name) return &sound;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

void RecordingAudioBackend::playSound(const SoundInfo& s, int priority, bool loop) {
    calls.push_back((loop ? "loop " : "sound ") + std::to_string(s.id) + " " +
                    std::to_string(priority));
}

void RecordingAudioBackend::stopSound(const SoundInfo& s) {
    calls.push_back("stop " + std::to_string(s.id));
}

void RecordingAudioBackend::playMusic(const SoundInfo& t) {
    calls.push_back("music " + std::to_string(t.id));
}

void RecordingAudioBackend::stopMusic() {
    calls.push_back("stopmusic");
}

void RecordingAudioBackend::setVolumes(double music, double effects) {
    // A stream writes 0.5 as "0.5", where std::to_string would give "0.500000".
    std::ostringstream call;
    call << "volumes " << music << " " << effects;
    calls.push_back(call.str());
}

// ---------------------------------------------------------------------------------------------

void Audio::usePlayerSound(const PlayerSound& settings) {
    player_ = settings;
    backend_->setVolumes(player_.musicGain(), player_.effectsGain());
}

void Audio::changePlayerSound(const PlayerSound& settings) {
    // An unchanged choice reaches neither the backend nor the listener.
    if (settings == player_) return;
    usePlayerSound(settings);
    if (listener_) listener_(player_);
}

void Audio::playSound(int id, int priority, bool loop) {
    const SoundInfo* sound = catalogue_.find(id);
    if (!sound) return;
    // A sound that still plays starts over from its beginning; the stop makes that the same
    // on every backend, whatever a mixer would do with a second play of one chunk.
    const bool wasLooping = std::find(looping_.begin(), looping_.end(), id) != looping_.end();
    if (framesLeft_.count(id) > 0 || wasLooping) backend_->stopSound(*sound);
    // Forgetting the id in both places keeps it in at most one of them, so a loop played again as
    // a single sound does count down and end.
    framesLeft_.erase(id);
    looping_.erase(std::remove(looping_.begin(), looping_.end(), id), looping_.end());
    if (loop)
        looping_.push_back(id);
    else if (sound->frames > 0)
        framesLeft_[id] = sound->frames;
    backend_->playSound(*sound, priority, loop);
    started_.push_back(id);
}

void Audio::stopSound(int id) {
    const SoundInfo* sound = catalogue_.find(id);
    if (!sound) return;
    const bool looping = std::find(looping_.begin(), looping_.end(), id) != looping_.end();
    // The backend hears a stop only for a sound the model holds as playing; one that has run out
    // needs none.
    if (framesLeft_.count(id) == 0 && !looping) return;
    framesLeft_.erase(id);
    looping_.erase(std::remove(looping_.begin(), looping_.end(), id), looping_.end());
    backend_->stopSound(*sound);
}

bool Audio::isPlaying(int id) const {
    // The test for id >= 0 keeps a query for -1 from matching the empty music slot.
    if (id == music_ && id >= 0) return true;
    if (framesLeft_.count(id) > 0) return true;
    return std::find(looping_.begin(), looping_.end(), id) != looping_.end();
}

void Audio::playMusic(int track) {
    const SoundInfo* info = catalogue_.find(track);
    // Leaves before stopMusic(), so an unknown track does not silence the current one. A known
    // track restarts even if it is already playing.
    if (!info) return;
    stopMusic();
    backend_->playMusic(*info);
    // Set after stopMusic(), which resets it to -1. Music has no entry in framesLeft_, so it
    // counts as playing until it is stopped or replaced.
    music_ = track;
    started_.push_back(track);
}

void Audio::stopMusic() {
    if (music_ < 0) return;
    backend_->stopMusic();
    music_ = -1;
}

void Audio::endFrame() {
    for (auto it = framesLeft_.begin(); it != framesLeft_.end();) {
        // A sound of 2 frames plays in the frame that starts it and in the next: the first call
        // leaves 1, the second reaches 0 and erases it. erase() returns the next entry, so the
        // loop steps forward only when nothing is removed.
        if (--it->second <= 0)
            it = framesLeft_.erase(it);
        else
            ++it;
    }
    started_.clear();
}

}  // namespace vorlen::platform
