#include "platform/runner.hpp"

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "platform/audio.hpp"
#include "platform/config.hpp"
#include "platform/debug_log.hpp"
#include "platform/dump.hpp"
#include "platform/game_services.hpp"
#include "platform/http_services.hpp"
#include "platform/ini_file.hpp"
#include "platform/language.hpp"
#include "platform/options.hpp"
#include "platform/random.hpp"
#include "platform/sprites.hpp"

#ifndef VORLEN_DEFAULT_ASSET_DIR
#define VORLEN_DEFAULT_ASSET_DIR ""
#endif

namespace vorlen::platform {

namespace {

namespace fs = std::filesystem;

// The name a first sign-in asks the score server for: the user's login, else "Jugador".
std::string playerName() {
    const char* user = std::getenv("USER");
    // Cleaned as a typed name is, so that the server never refuses it.
    const std::string name = cleanPlayerName(user != nullptr ? user : "");
    return name.empty() ? "Jugador" : name;
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

class Run {
public:
    Run(const Options& options, const GameSetup& setup, RunnerHost& host)
        : options_(options), setup_(setup), host_(host), name_(host.program().name) {}
    int execute();

private:
    bool writeDumps(long frame);
    bool writeScreenshot(long frame, OffscreenCanvas& offscreen);
    std::vector<InputEvent> scriptEventsFor(long frame);
    // After each frame: the input of a board's match is kept, and the match posted once it ends.
    void recordFrame(long frame, const std::vector<InputEvent>& events);
    // Messages begin with the program's name.
    std::ostream& complain() { return std::cerr << name_ << ": "; }

    const Options& options_;
    const GameSetup& setup_;
    RunnerHost& host_;
    const std::string name_;
    std::vector<InputEvent> script_;
    size_t scriptAt_ = 0;
    std::unique_ptr<Runtime> runtime_;
    // The board's match being recorded for the score server, when there is one.
    GameServices* recordFor_ = nullptr;
    bool recording_ = false;
    long matchStart_ = 0;
    MatchRecord match_;
};

// The score server accepts a match of at most half an hour; a longer one is not kept.
constexpr long kLongestRecordedMatch = 54000;

void Run::recordFrame(long frame, const std::vector<InputEvent>& events) {
    if (!recording_ || frame <= matchStart_) return;
    if (frame - matchStart_ > kLongestRecordedMatch) {
        recording_ = false;
        return;
    }
    for (InputEvent e : events) {
        e.frame = frame - matchStart_;
        match_.input += formatInputEvent(e) + "\n";
    }
    if (setup_.boardEnded && setup_.boardEnded(*runtime_, match_)) {
        recording_ = false;
        recordFor_->postMatch(match_);
    }
}

std::vector<InputEvent> Run::scriptEventsFor(long frame) {
    std::vector<InputEvent> out;
    while (scriptAt_ < script_.size() && script_[scriptAt_].frame < frame) ++scriptAt_;
    while (scriptAt_ < script_.size() && script_[scriptAt_].frame == frame)
        out.push_back(script_[scriptAt_++]);
    return out;
}

bool Run::writeDumps(long frame) {
    for (const auto& d : options_.dumps) {
        if (d.frame != frame) continue;
        const std::string text = dumpState(*runtime_);
        if (d.path == "-") {
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
            continue;
        }
        std::ofstream out(d.path, std::ios::app | std::ios::binary);
        out << text;
        if (!out) {
            complain() << "cannot write the dump " << d.path << "\n";
            return false;
        }
    }
    return true;
}

bool Run::writeScreenshot(long frame, OffscreenCanvas& offscreen) {
    for (const auto& s : options_.screenshots) {
        if (s.frame != frame) continue;
        std::string error;
        if (!offscreen.savePng(s.path, error)) {
            complain() << error << "\n";
            return false;
        }
    }
    return true;
}

int Run::execute() {
    const std::string assetDir = findAssetDir(options_.assetDir);
    AssetPaths paths{assetDir};
    std::string error;

    SpriteCatalogue sprites;
    SoundCatalogue sounds;
    GameConfig config;
    if (!sprites.loadFolder(assetDir + "/sprites", error) ||
        !sounds.load(assetDir + "/sound/sounds.txt", error) ||
        !config.load(assetDir + "/config.ini", error)) {
        complain() << error << "\n";
        return 1;
    }

    TypeRegistry types;
    setup_.registerTypes(types);
    if (!types.problems().empty()) {
        for (const std::string& p : types.problems()) complain() << p << "\n";
        return 1;
    }
    SceneList scenes;
    std::vector<std::string> warnings;
    if (!setup_.buildScenes(scenes, types, assetDir, warnings, error)) {
        complain() << error << "\n";
        return 1;
    }
    for (const std::string& w : warnings) complain() << w << "\n";
    const std::string startScene = options_.play.empty() ? options_.scene : options_.play;
    if (scenes.find(startScene) < 0) {
        complain() << "unknown scene '" << startScene
                   << "'; the scenes are: " << joinNames(scenes.names()) << "\n";
        return 2;
    }
    if (!options_.inputScript.empty() && !loadInputScript(options_.inputScript, script_, error)) {
        complain() << error << "\n";
        return 2;
    }

    // The window comes before anything else that may fail late, so that "no display" is
    // the first thing a player without one hears.
    std::unique_ptr<WindowHost> window;
    if (!options_.headless) {
        WindowOptions windowOptions;
        const std::string dataDir =
            options_.dataDir.empty() ? host_.userDataFolder() : options_.dataDir;
        windowOptions.settingsPath = dataDir + "/" + kWindowSettingsFile;
        windowOptions.renderer = options_.renderer;
        windowOptions.debug = options_.debug;
        windowOptions.statsPath = options_.statsFile;
        window = host_.openWindow(windowOptions, paths, sprites, error);
        if (!window) {
            complain() << error << "\n";
            return 1;
        }
    }

    std::uint64_t seed = options_.seed;
    if (!options_.seedGiven)
        seed =
            (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random random(seed);
    random.setSeedFixed(options_.seedGiven);

    Language language;
    language.setDeviceQuery([this] { return host_.deviceLanguage(); });
    if (!options_.lang.empty()) language.setOverride(options_.lang);

    DebugLog debug;
    debug.setToStderr(options_.debug);

    const std::string dataDir =
        options_.dataDir.empty() ? host_.userDataFolder() : options_.dataDir;
    IniStore saves(dataDir);
    saves.setWarningSink(
        [](void* context, const std::string& line) { static_cast<DebugLog*>(context)->line(line); },
        &debug);
    // A save that cannot be written is said on stderr as well as on screen, with or without
    // --debug; play goes on.
    saves.setAlertSink(
        [](void* context, const std::string& line) {
            std::cerr << *static_cast<const std::string*>(context) << ": " << line << "\n";
        },
        const_cast<std::string*>(&name_));
    saves.setValueRule(setup_.savedValueRule);

    RecordingWebPages recordedPages;
    std::unique_ptr<WebPages> browser;
    if (window) browser = host_.openBrowser();
    WebPages& web = browser ? *browser : static_cast<WebPages&>(recordedPages);

    // The score server, when one is set; its token lives beside the window settings.
    UnavailableServices unavailable;
    std::unique_ptr<HttpServices> server;
    const std::string servicesUrl =
        options_.servicesUrl.empty() ? config.servicesUrl : options_.servicesUrl;
    if (!servicesUrl.empty())
        server = std::make_unique<HttpServices>(
            servicesUrl, dataDir + "/" + kServicesFile, web, [&language] { return language.code(); },
            playerName());
    if (server) server->setLog([&debug](const std::string& line) { debug.line(line); });
    GameServices& services = server ? static_cast<GameServices&>(*server) : unavailable;

    SilentAudioBackend silent;
    std::unique_ptr<AudioBackend> mixer;
    if (window) {
        mixer = host_.openMixer(sounds, error);
        if (!mixer) debug.line("no sound: " + error);
    }
    Audio audio(sounds, mixer ? *mixer : static_cast<AudioBackend&>(silent));
    // The player's sound settings live beside the window's, kept across runs; headless runs
    // keep them too, so that a scripted run can change them as a player would.
    const std::string playerSoundPath = dataDir + "/" + kWindowSettingsFile;
    audio.usePlayerSound(loadPlayerSound(playerSoundPath));
    audio.setPlayerSoundListener([&debug, playerSoundPath](const PlayerSound& settings) {
        std::string problem;
        if (!savePlayerSound(playerSoundPath, settings, problem)) debug.line(problem);
    });

    std::unique_ptr<GlobalState> state = setup_.makeState();
    Devices devices{audio, random, saves, language, debug, services, web, config, sprites};
    runtime_ = std::make_unique<Runtime>(types, scenes, devices, *state);
    // With a score server, each board's match starts from a seed of its own and its input is
    // kept, so that the server can play it again. Without one nothing changes.
    if (server && setup_.boardStarting) {
        recordFor_ = server.get();
        runtime_->setSceneHook([this, &random, &language](Runtime& rt) {
            match_ = MatchRecord{};
            recording_ = setup_.boardStarting(rt, match_);
            if (!recording_) return;
            matchStart_ = rt.frameNumber();
            match_.seed = random.drawSeed();
            random.startMatch(match_.seed);
            match_.lang = language.code();
        });
    }

    for (const auto& d : options_.dumps)
        if (d.path != "-") std::ofstream(d.path, std::ios::trunc | std::ios::binary);
    std::unique_ptr<OffscreenCanvas> offscreen;
    if (!options_.screenshots.empty()) {
        offscreen = host_.openOffscreen(paths, sprites, error);
        if (!offscreen) {
            complain() << error << "\n";
            return 1;
        }
    }
    std::ofstream record;
    if (!options_.record.empty()) {
        record.open(options_.record, std::ios::trunc);
        if (!record) {
            complain() << "cannot write " << options_.record << "\n";
            return 1;
        }
        record << "# vorlen input, recorded from a windowed session\n";
    }

    if (!options_.play.empty() &&
        (!setup_.prepareBoard || !setup_.prepareBoard(*runtime_, options_.play, error))) {
        complain() << (error.empty() ? "--play needs a board" : error) << "\n";
        return 2;
    }
    runtime_->start(startScene);
    NullCanvas nothing;
    if (offscreen) {
        for (const auto& s : options_.screenshots)
            if (s.frame == 0) {
                runtime_->draw(offscreen->canvas());
                break;
            }
        if (!writeScreenshot(0, *offscreen)) return 1;
    }
    if (!writeDumps(0)) return 1;

    auto wantsScreenshot = [&](long frame) {
        for (const auto& s : options_.screenshots)
            if (s.frame == frame) return true;
        return false;
    };
    auto finished = [&] {
        return runtime_->ended() ||
               (options_.frames >= 0 && runtime_->frameNumber() >= options_.frames);
    };

    if (!window) {
        while (!finished()) {
            const long frame = runtime_->frameNumber() + 1;
            const bool shot = offscreen && wantsScreenshot(frame);
            const std::vector<InputEvent> events = scriptEventsFor(frame);
            runtime_->runFrame(events, shot ? offscreen->canvas() : nothing);
            recordFrame(frame, events);
            if (!writeDumps(frame)) return 1;
            if (shot && !writeScreenshot(frame, *offscreen)) return 1;
        }
        return 0;
    }

    bool wasSuspended = false;
    std::vector<InputEvent> releasesWhileAway;
    while (!finished()) {
        std::vector<InputEvent> events;
        const long frame = runtime_->frameNumber() + 1;
        if (!window->poll(frame, events)) break;
        for (const SoundCommand command : window->takeSoundCommands())
            audio.changePlayerSound(applySoundCommand(audio.playerSound(), command));
        if (window->suspended() != wasSuspended) {
            wasSuspended = window->suspended();
            if (mixer) mixer->setPaused(wasSuspended);
        }
        if (wasSuspended) {
            // Presses and moves made while away are not the game's, but a finger or key
            // lifted meanwhile still ends its press once the game goes on.
            for (const InputEvent& e : events)
                if (e.kind == InputEvent::Up || e.kind == InputEvent::KeyUp)
                    releasesWhileAway.push_back(e);
            window->waitForFrame();
            continue;
        }
        events.insert(events.begin(), releasesWhileAway.begin(), releasesWhileAway.end());
        releasesWhileAway.clear();
        // Written as it comes, so that a session that ends in a crash can still be replayed.
        for (const InputEvent& e : events)
            if (record) record << formatInputEvent(e) << "\n";
        if (record && !events.empty()) record.flush();
        const int due = window->waitForFrame();
        for (int i = 0; i < due && !finished(); ++i) {
            const long now = runtime_->frameNumber() + 1;
            std::vector<InputEvent> frameEvents = scriptEventsFor(now);
            if (i == 0)
                for (InputEvent e : events) {
                    e.frame = now;
                    frameEvents.push_back(e);
                }
            const bool shot = offscreen && wantsScreenshot(now);
            const bool last = i + 1 == due;
            Canvas& canvas = shot ? offscreen->canvas() : last ? window->beginFrame() : nothing;
            runtime_->runFrame(frameEvents, canvas);
            recordFrame(now, frameEvents);
            if (!writeDumps(now)) return 1;
            if (shot && !writeScreenshot(now, *offscreen)) return 1;
        }
        window->present();
    }
    return 0;
}

}  // namespace

std::string findAssetDir(const std::string& given) {
    if (!given.empty()) return given;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& candidate :
             {exe.parent_path() / "assets", exe.parent_path() / "../share/vorlen/assets"})
            if (fs::exists(candidate / "sprites/sprites.txt", ec)) return candidate.string();
    }
    if (fs::exists(fs::path(VORLEN_DEFAULT_ASSET_DIR) / "sprites/sprites.txt", ec))
        return VORLEN_DEFAULT_ASSET_DIR;
    return exe.parent_path().string() + "/assets";
}

int runGame(const std::vector<std::string>& args, const GameSetup& setup, RunnerHost& host) {
    const Program program = host.program();
    Options options;
    std::string error;
    if (!parseOptions(args, options, error)) {
        std::cerr << program.name << ": " << error << "\n" << usageText(program);
        return 2;
    }
    if (options.showHelp) {
        std::cout << usageText(program);
        return 0;
    }
    if (options.showVersion) {
        std::cout << program.name << " " << VORLEN_VERSION << "\n";
        return 0;
    }
    // What the host cannot serve is a bad command line, refused before anything loads.
    if (!program.pictures && !options.screenshots.empty())
        error = "--screenshot needs pictures, and " + program.name +
                " draws none; vorlen --headless writes them";
    else if (!program.window && !options.record.empty())
        error = "--record writes the input of a windowed session, and " + program.name +
                " has no window";
    else if (!program.window && options.renderer != RendererRequest::Auto)
        error = "--renderer chooses how the window is drawn, and " + program.name +
                " has no window";
    else if (!program.window && !options.statsFile.empty())
        error = "--stats times the frames of a windowed session, and " + program.name +
                " has no window";
    if (!error.empty()) {
        std::cerr << program.name << ": " << error << "\n" << usageText(program);
        return 2;
    }
    if (!program.window) options.headless = true;
    Run run(options, setup, host);
    return run.execute();
}

}  // namespace vorlen::platform
