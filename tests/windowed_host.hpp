#pragma once
// The runner's windowed loop without a display: a scripted window and a recording mixer.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.hpp"
#include "platform/canvas.hpp"
#include "platform/runner_host.hpp"
#include "platform/web.hpp"
#include "platform/window_presence.hpp"

namespace vorlen::testing {

using Presence = platform::WindowPresence::Event;

// A window whose presence events arrive at set polls, as a desktop would send them; it draws
// nowhere and its frame clock never waits.
class ScriptedWindow final : public platform::WindowHost {
public:
    ScriptedWindow(std::multimap<long, Presence> events, long& polls,
                   std::vector<long>& framesAtEvents)
        : events_(std::move(events)), polls_(polls), framesAtEvents_(framesAtEvents) {}
    bool poll(long frame, std::vector<platform::InputEvent>&) override {
        ++polls_;
        auto [from, to] = events_.equal_range(polls_);
        if (from != to) framesAtEvents_.push_back(frame);
        for (auto it = from; it != to; ++it) presence_.apply(it->second);
        return true;
    }
    bool suspended() const override { return presence_.suspended(); }
    platform::Canvas& beginFrame() override { return canvas_; }
    void present() override {}
    int waitForFrame() override {
        presence_.takeResumed();
        return 1;
    }

private:
    std::multimap<long, Presence> events_;
    long& polls_;
    std::vector<long>& framesAtEvents_;
    platform::WindowPresence presence_;
    platform::NullCanvas canvas_;
};

class PausesRecorded final : public platform::AudioBackend {
public:
    PausesRecorded(std::vector<std::string>& calls, std::vector<std::pair<double, double>>& volumes)
        : calls_(calls), volumes_(volumes) {}
    void playSound(const platform::SoundInfo&, int, bool) override {}
    void stopSound(const platform::SoundInfo&) override {}
    void playMusic(const platform::SoundInfo& t) override {
        calls_.push_back("music " + std::to_string(t.id));
    }
    void stopMusic() override { calls_.push_back("stopmusic"); }
    void setPaused(bool paused) override { calls_.push_back(paused ? "pause" : "resume"); }
    void setVolumes(double music, double effects) override {
        volumes_.push_back({music, effects});
    }

private:
    std::vector<std::string>& calls_;
    std::vector<std::pair<double, double>>& volumes_;
};

// A host with a window whose presence the test drives and a mixer that records what the
// game would have it do; no display, no pictures, no sound.
class WindowedHost final : public platform::RunnerHost {
public:
    explicit WindowedHost(std::multimap<long, Presence> events = {}) : events_(std::move(events)) {}
    platform::Program program() const override { return {"vorlen", true, false}; }
    std::unique_ptr<platform::WindowHost> openWindow(const platform::WindowOptions&,
                                                     const platform::AssetPaths&,
                                                     const platform::SpriteCatalogue&,
                                                     std::string&) override {
        return std::make_unique<ScriptedWindow>(events_, polls, framesAtEvents);
    }
    std::unique_ptr<platform::OffscreenCanvas> openOffscreen(const platform::AssetPaths&,
                                                             const platform::SpriteCatalogue&,
                                                             std::string& error) override {
        error = "no pictures here";
        return nullptr;
    }
    std::unique_ptr<platform::AudioBackend> openMixer(const platform::SoundCatalogue&,
                                                      std::string&) override {
        return std::make_unique<PausesRecorded>(mixerCalls, mixerVolumes);
    }
    std::string deviceLanguage() override { return "en"; }
    std::string userDataFolder() override { return ""; }
    std::unique_ptr<platform::WebPages> openBrowser() override {
        return std::make_unique<platform::RecordingWebPages>();
    }

    long polls = 0;
    std::vector<long> framesAtEvents;  // the frame due at each poll that brought events
    std::vector<std::string> mixerCalls;        // music, pauses
    std::vector<std::pair<double, double>> mixerVolumes;  // music and effects, as set

private:
    std::multimap<long, Presence> events_;
};

}  // namespace vorlen::testing
