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

// The name a first sign-in asks the score server for: the user's login, else the default name
// in the device's language.
[[maybe_unused]] std::string playerName(std::string_view languageCode) {
    const char* user = std::getenv("USER");
    // Cleaned as a typed name is, so that the server never refuses it.
    const std::string name = cleanPlayerName(user != nullptr ? user : "");
    return name.empty() ? std::string(defaultPlayerName(languageCode)) : name;
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

class Run final : public GameSession {
public:
    Run(Options options, const GameSetup& setup, RunnerHost& host)
        : options_(std::move(options)), setup_(setup), host_(host), name_(host.program().name) {}
    int execute();
    // Loads everything and, headless, plays every frame: the exit code, or -1 when a window
    // is open and its frames are still to come (step()).
    int start();
    int step() override;
    const Runtime& runtime() const override { return *runtime_; }

private:
    bool writeDumps(long frame);
    bool writeScreenshot(long frame, OffscreenCanvas& offscreen);
    std::vector<InputEvent> scriptEventsFor(long frame);
    // After each frame: the input of a board's match is kept, and the match posted once it ends.
    void recordFrame(long frame, const std::vector<InputEvent>& events);
    bool wantsScreenshot(long frame) const;
    bool finished() const;
    // Messages begin with the program's name.
    std::ostream& complain() { return std::cerr << name_ << ": "; }

    const Options options_;
    const GameSetup& setup_;
    RunnerHost& host_;
    const std::string name_;
    std::vector<InputEvent> script_;
    size_t scriptAt_ = 0;
    // What a session holds from start() to its last step(), in the order it is made: what is
    // made later may refer to what was made before, and goes first.
    SpriteCatalogue sprites_;
    SoundCatalogue sounds_;
    GameConfig config_;
    TypeRegistry types_;
    SceneList scenes_;
    std::unique_ptr<WindowHost> window_;
    std::unique_ptr<Random> random_;
    Language language_;
    DebugLog debug_;
    std::unique_ptr<IniStore> saves_;
    RecordingWebPages recordedPages_;
    std::unique_ptr<WebPages> browser_;
    UnavailableServices unavailable_;
    std::unique_ptr<HttpServices> server_;
    SilentAudioBackend silent_;
    std::unique_ptr<AudioBackend> mixer_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<GlobalState> state_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<OffscreenCanvas> offscreen_;
    std::ofstream record_;
    NullCanvas nothing_;
    bool wasSuspended_ = false;
    std::vector<InputEvent> releasesWhileAway_;
    // The board's match being recorded for the score server, when there is one.
    GameServices* recordFor_ = nullptr;
    bool recording_ = false;
    long matchStart_ = 0;
    MatchRecord match_;
};

// How long `--play` waits for its board's ticket: the services wait 2 s for a connection
// and 10 s for an answer.
constexpr std::chrono::milliseconds kTicketWait{12000};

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
    int code = start();
    while (code < 0) code = step();
    return code;
}

bool Run::wantsScreenshot(long frame) const {
    for (const auto& s : options_.screenshots)
        if (s.frame == frame) return true;
    return false;
}

bool Run::finished() const {
    return runtime_->ended() ||
           (options_.frames >= 0 && runtime_->frameNumber() >= options_.frames);
}

int Run::start() {
    const std::string assetDir = findAssetDir(options_.assetDir);
    AssetPaths paths{assetDir};
    std::string error;

    if (!sprites_.loadFolder(assetDir + "/sprites", error) ||
        !sounds_.load(assetDir + "/sound/sounds.txt", error) ||
        !config_.load(assetDir + "/config.ini", error)) {
        complain() << error << "\n";
        return 1;
    }

    setup_.registerTypes(types_);
    if (!types_.problems().empty()) {
        for (const std::string& p : types_.problems()) complain() << p << "\n";
        return 1;
    }
    std::vector<std::string> warnings;
    if (!setup_.buildScenes(scenes_, types_, assetDir, warnings, error)) {
        complain() << error << "\n";
        return 1;
    }
    for (const std::string& w : warnings) complain() << w << "\n";
    const std::string startScene = options_.play.empty() ? options_.scene : options_.play;
    if (scenes_.find(startScene) < 0) {
        complain() << "unknown scene '" << startScene
                   << "'; the scenes are: " << joinNames(scenes_.names()) << "\n";
        return 2;
    }
    if (!options_.inputScript.empty() && !loadInputScript(options_.inputScript, script_, error)) {
        complain() << error << "\n";
        return 2;
    }

    // The window comes before anything else that may fail late, so that "no display" is
    // the first thing a player without one hears.
    if (!options_.headless) {
        WindowOptions windowOptions;
        const std::string dataDir =
            options_.dataDir.empty() ? host_.userDataFolder() : options_.dataDir;
        windowOptions.settingsPath = dataDir + "/" + kWindowSettingsFile;
        windowOptions.renderer = options_.renderer;
        windowOptions.debug = options_.debug;
        windowOptions.statsPath = options_.statsFile;
        window_ = host_.openWindow(windowOptions, paths, sprites_, error);
        if (!window_) {
            complain() << error << "\n";
            return 1;
        }
    }

    std::uint64_t seed = options_.seed;
    if (!options_.seedGiven)
        seed =
            (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
            static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    random_ = std::make_unique<Random>(seed);
    Random& random = *random_;
    random.setSeedFixed(options_.seedGiven);

    language_.setDeviceQuery([this] { return host_.deviceLanguage(); });
    if (!options_.lang.empty()) language_.setOverride(options_.lang);

    debug_.setToStderr(options_.debug);

    const std::string dataDir =
        options_.dataDir.empty() ? host_.userDataFolder() : options_.dataDir;
    saves_ = std::make_unique<IniStore>(dataDir);
    IniStore& saves = *saves_;
    saves.setWarningSink(
        [](void* context, const std::string& line) { static_cast<DebugLog*>(context)->line(line); },
        &debug_);
    // A save that cannot be written is said on stderr as well as on screen, with or without
    // --debug; play goes on.
    saves.setAlertSink(
        [](void* context, const std::string& line) {
            std::cerr << *static_cast<const std::string*>(context) << ": " << line << "\n";
        },
        const_cast<std::string*>(&name_));
    saves.setValueRule(setup_.savedValueRule);
    // The player reads the notice: it comes in the game's language.
    saves.setLanguage(&language_);

    if (window_) browser_ = host_.openBrowser();
    WebPages& web = browser_ ? *browser_ : static_cast<WebPages&>(recordedPages_);

    // The score server, when one is set; its token lives beside the window settings.
    const std::string servicesUrl =
        options_.servicesUrl.empty() ? config_.servicesUrl : options_.servicesUrl;
#ifdef __EMSCRIPTEN__
    // A browser page has no sockets for the server's client: its services stay unavailable.
    if (!servicesUrl.empty()) debug_.line("no score server in a browser: " + servicesUrl);
#else
    if (!servicesUrl.empty())
        server_ = std::make_unique<HttpServices>(
            servicesUrl, dataDir + "/" + kServicesFile, web,
            [this] { return language_.code(); }, playerName(language_.code()));
#endif
    if (server_) server_->setLog([this](const std::string& line) { debug_.line(line); });
    GameServices& services = server_ ? static_cast<GameServices&>(*server_) : unavailable_;

    if (window_) {
        mixer_ = host_.openMixer(sounds_, error);
        if (!mixer_) debug_.line("no sound: " + error);
    }
    audio_ = std::make_unique<Audio>(sounds_, mixer_ ? *mixer_ : static_cast<AudioBackend&>(silent_));
    Audio& audio = *audio_;
    // The player's sound settings live beside the window's, kept across runs; headless runs
    // keep them too, so that a scripted run can change them as a player would.
    const std::string playerSoundPath = dataDir + "/" + kWindowSettingsFile;
    audio.usePlayerSound(loadPlayerSound(playerSoundPath));
    audio.setPlayerSoundListener([this, playerSoundPath](const PlayerSound& settings) {
        std::string problem;
        if (!savePlayerSound(playerSoundPath, settings, problem)) debug_.line(problem);
    });

    state_ = setup_.makeState();
    Devices devices{audio, random, saves, language_, debug_, services, web, config_, sprites_};
    runtime_ = std::make_unique<Runtime>(types_, scenes_, devices, *state_);
    // With a score server, each board's match starts from a seed of its own and its input is
    // kept, so that the server can play it again. Without one nothing changes.
    if (server_ && setup_.boardStarting) {
        recordFor_ = server_.get();
        runtime_->setSceneHook([this](Runtime& rt) {
            match_ = MatchRecord{};
            recording_ = setup_.boardStarting(rt, match_);
            if (!recording_) {
                recordFor_->leaveBoard();
                return;
            }
            matchStart_ = rt.frameNumber();
            // The server deals the match: its seed and hand-off, written where the board
            // reads them before any of its objects is made. A board started before its ticket
            // came plays from a seed of its own and is not posted.
            if (std::optional<MatchTicket> ticket = recordFor_->startBoard(match_.board)) {
                if (setup_.handOverTicket) setup_.handOverTicket(rt, ticket->handoff);
                setup_.boardStarting(rt, match_);
                match_.ticket = ticket->id;
                match_.seed = ticket->seed;
            } else {
                match_.seed = random_->drawSeed();
                recording_ = false;
            }
            random_->startMatch(match_.seed);
            match_.lang = language_.code();
        });
    }

    for (const auto& d : options_.dumps)
        if (d.path != "-") std::ofstream(d.path, std::ios::trunc | std::ios::binary);
    if (!options_.screenshots.empty()) {
        offscreen_ = host_.openOffscreen(paths, sprites_, error);
        if (!offscreen_) {
            complain() << error << "\n";
            return 1;
        }
    }
    if (!options_.record.empty()) {
        record_.open(options_.record, std::ios::trunc);
        if (!record_) {
            complain() << "cannot write " << options_.record << "\n";
            return 1;
        }
        record_ << "# vorlen input, recorded from a windowed session\n";
    }

    if (!options_.play.empty() &&
        (!setup_.prepareBoard || !setup_.prepareBoard(*runtime_, options_.play, error))) {
        complain() << (error.empty() ? "--play needs a board" : error) << "\n";
        return 2;
    }
    // A board played from the command line has no pop-up to ask for its ticket while it opens;
    // with a server the run asks for it here and waits a little.
    if (!options_.play.empty() && recordFor_ && recordFor_->signedIn()) {
        recordFor_->askTicket(options_.play);
        if (!recordFor_->waitForTicket(options_.play, kTicketWait))
            debug_.line("services: no ticket for " + options_.play + " came; it plays offline");
    }
    runtime_->start(startScene);
    if (offscreen_) {
        for (const auto& s : options_.screenshots)
            if (s.frame == 0) {
                runtime_->draw(offscreen_->canvas());
                break;
            }
        if (!writeScreenshot(0, *offscreen_)) return 1;
    }
    if (!writeDumps(0)) return 1;

    if (!window_) {
        while (!finished()) {
            const long frame = runtime_->frameNumber() + 1;
            const bool shot = offscreen_ && wantsScreenshot(frame);
            const std::vector<InputEvent> events = scriptEventsFor(frame);
            runtime_->runFrame(events, shot ? offscreen_->canvas() : nothing_);
            recordFrame(frame, events);
            if (!writeDumps(frame)) return 1;
            if (shot && !writeScreenshot(frame, *offscreen_)) return 1;
        }
        return 0;
    }
    return -1;
}

// One turn of the window's loop: its input, then the frames due, the last one drawn.
int Run::step() {
    if (finished()) return 0;
    WindowHost& window = *window_;
    std::vector<InputEvent> events;
    const long frame = runtime_->frameNumber() + 1;
    if (!window.poll(frame, events)) return 0;
    for (const SoundCommand command : window.takeSoundCommands())
        audio_->changePlayerSound(applySoundCommand(audio_->playerSound(), command));
    if (window.suspended() != wasSuspended_) {
        wasSuspended_ = window.suspended();
        if (mixer_) mixer_->setPaused(wasSuspended_);
    }
    if (wasSuspended_) {
        // Presses and moves made while away are not the game's, but a finger or key
        // lifted meanwhile still ends its press once the game goes on.
        for (const InputEvent& e : events)
            if (e.kind == InputEvent::Up || e.kind == InputEvent::KeyUp)
                releasesWhileAway_.push_back(e);
        window.waitForFrame();
        return -1;
    }
    events.insert(events.begin(), releasesWhileAway_.begin(), releasesWhileAway_.end());
    releasesWhileAway_.clear();
    // Written as it comes, so that a session that ends in a crash can still be replayed.
    for (const InputEvent& e : events)
        if (record_) record_ << formatInputEvent(e) << "\n";
    if (record_ && !events.empty()) record_.flush();
    const int due = window.waitForFrame();
    for (int i = 0; i < due && !finished(); ++i) {
        const long now = runtime_->frameNumber() + 1;
        std::vector<InputEvent> frameEvents = scriptEventsFor(now);
        if (i == 0)
            for (InputEvent e : events) {
                e.frame = now;
                frameEvents.push_back(e);
            }
        const bool shot = offscreen_ && wantsScreenshot(now);
        const bool last = i + 1 == due;
        Canvas& canvas = shot ? offscreen_->canvas() : last ? window.beginFrame() : nothing_;
        runtime_->runFrame(frameEvents, canvas);
        recordFrame(now, frameEvents);
        if (!writeDumps(now)) return 1;
        if (shot && !writeScreenshot(now, *offscreen_)) return 1;
    }
    // The next poll's keys type into a field opened by these frames, or act again once the
    // field has gone.
    window.setTyping(runtime_->takesTyping());
    window.present();
    return -1;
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

namespace {

// The command line read and checked: false with the exit code when the run ends here (a bad
// command line, --help, --version).
bool readCommandLine(const std::vector<std::string>& args, const Program& program,
                     Options& options, int& exitCode) {
    std::string error;
    if (!parseOptions(args, options, error)) {
        std::cerr << program.name << ": " << error << "\n" << usageText(program);
        exitCode = 2;
        return false;
    }
    if (options.showHelp) {
        std::cout << usageText(program);
        exitCode = 0;
        return false;
    }
    if (options.showVersion) {
        std::cout << program.name << " " << VORLEN_VERSION << "\n";
        exitCode = 0;
        return false;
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
        exitCode = 2;
        return false;
    }
    if (!program.window) options.headless = true;
    return true;
}

}  // namespace

int runGame(const std::vector<std::string>& args, const GameSetup& setup, RunnerHost& host) {
    Options options;
    int exitCode = 0;
    if (!readCommandLine(args, host.program(), options, exitCode)) return exitCode;
    Run run(std::move(options), setup, host);
    return run.execute();
}

std::unique_ptr<GameSession> startGame(const std::vector<std::string>& args,
                                       const GameSetup& setup, RunnerHost& host, int& exitCode) {
    Options options;
    exitCode = 0;
    if (!readCommandLine(args, host.program(), options, exitCode)) return nullptr;
    auto run = std::make_unique<Run>(std::move(options), setup, host);
    exitCode = run->start();
    if (exitCode >= 0) return nullptr;
    return run;
}

}  // namespace vorlen::platform
