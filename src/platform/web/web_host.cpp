#include "platform/web/host.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>

#include "platform/desktop_touch.hpp"
#include "platform/frame_recorder.hpp"
#include "platform/runner.hpp"
#include "platform/sprites.hpp"
#include "platform/web/web_canvas.hpp"
#include "platform/window_presence.hpp"

// The page's side (web/vorlen_web.js), keyed by the game's own numbers: the browser rasterises
// the pictures and fonts from the game's file system, and fetches the sounds from the site,
// whose URLs are their paths in the file system.
EM_JS(void, vorlenLoadPicture, (int sprite, const char* path, int width, int height, int frames),
      { VorlenWeb.loadPicture(sprite, UTF8ToString(path), width, height, frames); });
EM_JS(void, vorlenLoadFont, (int number, const char* path, int size),
      { VorlenWeb.loadFont(number, UTF8ToString(path), size); });
EM_JS(int, vorlenAssetsReady, (), { return VorlenWeb.assetsReady() ? 1 : 0; });
EM_JS(void, vorlenLoadSound, (int id, const char* url, int music),
      { VorlenWeb.audio.load(id, UTF8ToString(url), music != 0); });
EM_JS(void, vorlenPlaySound, (int id, int priority, int loop),
      { VorlenWeb.audio.play(id, priority, loop != 0); });
EM_JS(void, vorlenStopSound, (int id), { VorlenWeb.audio.stop(id); });
EM_JS(void, vorlenPlayMusic, (int id), { VorlenWeb.audio.music(id); });
EM_JS(void, vorlenStopMusic, (), { VorlenWeb.audio.music(-1); });
EM_JS(void, vorlenAudioPaused, (int paused), { VorlenWeb.audio.paused(paused != 0); });
EM_JS(void, vorlenAudioVolumes, (double music, double effects),
      { VorlenWeb.audio.volumes(music, effects); });
EM_JS(void, vorlenOpenPage, (const char* url), { VorlenWeb.openPage(UTF8ToString(url)); });
EM_JS(int, vorlenDeviceLanguage, (char* out, int size), {
    var code = VorlenWeb.language();
    stringToUTF8(code, out, size);
    return 0;
});
EM_JS(void, vorlenTurnDone, (int frame, const char* scene),
      { VorlenWeb.turnDone(frame, UTF8ToString(scene)); });
EM_JS(void, vorlenGameEnded, (int code), { VorlenWeb.gameEnded(code); });

namespace vorlen::platform {

namespace {

constexpr double kFrameMs = 1000.0 / 30;  // 30 frames a second of game time
// After a stall the game catches up at most this many frames, then carries on from now.
constexpr int kMaxFramesDue = 5;

std::string urlOf(const std::string& path) {
    return path.rfind('/', 0) == 0 ? path.substr(1) : path;
}

// What the page tells the game between two turns: touches, keys, the page hidden or shown.
struct PageInput {
    std::deque<InputEvent> events;
    // The mouse as touch 0, with the desktop's made-up pinches (the wheel, Ctrl + drag).
    DesktopTouch mouse;
    std::vector<SoundCommand> soundCommands;
    WindowPresence presence;
    bool resized = false;  // the canvas was made anew: what it showed is gone
};
PageInput& pageInput() {
    static PageInput input;
    return input;
}

class WebWindowHost final : public WindowHost {
public:
    WebWindowHost(const AssetPaths& paths, const SpriteCatalogue& sprites) : canvas_(sprites) {
        const std::string spriteFolder =
            sprites.folder().empty() ? paths.assetDir + "/sprites" : sprites.folder();
        for (int i = 0; i < sprites.size(); ++i) {
            const SpriteInfo& info = sprites.at(i);
            vorlenLoadPicture(i, (spriteFolder + "/" + info.file).c_str(),
                              static_cast<int>(std::lround(info.width * info.frames)),
                              static_cast<int>(std::lround(info.height)), std::max(1, info.frames));
        }
        loadFonts(paths.assetDir + "/fonts");
    }

    bool poll(long frame, std::vector<InputEvent>& events) override {
        PageInput& input = pageInput();
        const double now = emscripten_get_now();
        due_ = framesDue(now, input.presence);
        // A touch on the loading screen is no touch of the game's.
        if (!ready_) input.events.clear();
        if (std::exchange(input.resized, false)) gate_.invalidate();
        // Input waits in the page until a frame takes it: a turn with no frame due hands
        // none out, or the runner would have no frame to stamp it with.
        if (due_ > 0 || input.presence.suspended()) {
            // A pinch of the wheel moves on one step a game frame, as on the desktop.
            if (due_ > 0) {
                std::vector<InputEvent> pinch;
                input.mouse.step(frame, pinch);
                input.events.insert(input.events.end(), pinch.begin(), pinch.end());
            }
            for (InputEvent e : input.events) {
                e.frame = frame;
                events.push_back(e);
            }
            input.events.clear();
        }
        return true;
    }

    std::vector<SoundCommand> takeSoundCommands() override {
        return std::exchange(pageInput().soundCommands, {});
    }

    bool suspended() const override { return pageInput().presence.suspended(); }

    Canvas& beginFrame() override {
        recorder_.reset();
        began_ = true;
        return recorder_;
    }

    // Only a picture unlike the one on the screen is drawn: a still screen costs nothing.
    void present() override {
        if (!std::exchange(began_, false)) return;
        if (!gate_.shouldDraw(recorder_.hash())) return;
        canvas_.begin();
        recorder_.replay(canvas_);
        canvas_.end();
    }

    int waitForFrame() override { return std::exchange(due_, 0); }

private:
    // Before every picture and font has come, no frame runs: the page shows its loading bar.
    int framesDue(double now, WindowPresence& presence) {
        if (!ready_) {
            ready_ = vorlenAssetsReady() != 0;
            if (!ready_) return 0;
            nextFrame_ = now;
        }
        const bool resumed = presence.takeResumed();
        if (presence.suspended() || resumed) {
            // Time spent away is not game time: no catching up afterwards.
            nextFrame_ = now + kFrameMs;
            return presence.suspended() ? 0 : 1;
        }
        if (now < nextFrame_) return 0;
        const int due = 1 + static_cast<int>((now - nextFrame_) / kFrameMs);
        if (due > kMaxFramesDue) {
            nextFrame_ = now + kFrameMs;
            return kMaxFramesDue;
        }
        nextFrame_ += due * kFrameMs;
        return due;
    }

    // Fonts 0-3 by the fonts manifest ("number file pointSize"), as the desktop reads it.
    void loadFonts(const std::string& fontDir) {
        std::ifstream in(fontDir + "/fonts.txt");
        std::string line;
        while (std::getline(in, line)) {
            const auto hash = line.find('#');
            if (hash != std::string::npos) line.erase(hash);
            std::istringstream fields(line);
            int number = 0, pointSize = 0;
            std::string file;
            if (!(fields >> number >> file >> pointSize) || pointSize <= 0) continue;
            vorlenLoadFont(number, (fontDir + "/" + file).c_str(), pointSize);
        }
    }

    WebCanvas canvas_;
    FrameRecorder recorder_;
    RedrawGate gate_;
    bool began_ = false;
    bool ready_ = false;
    int due_ = 0;
    double nextFrame_ = 0;
};

class WebAudioBackend final : public AudioBackend {
public:
    explicit WebAudioBackend(const SoundCatalogue& sounds) {
        // The cues are fetched once the pictures are in, each track when it is first played;
        // a sound asked for before it came is not heard, a track starts once it has come.
        for (const SoundInfo& sound : sounds.all())
            vorlenLoadSound(sound.id, urlOf(sounds.folder() + "/" + sound.file).c_str(),
                            sound.music ? 1 : 0);
    }
    void playSound(const SoundInfo& sound, int priority, bool loop) override {
        vorlenPlaySound(sound.id, priority, loop ? 1 : 0);
    }
    void stopSound(const SoundInfo& sound) override { vorlenStopSound(sound.id); }
    void playMusic(const SoundInfo& track) override { vorlenPlayMusic(track.id); }
    void stopMusic() override { vorlenStopMusic(); }
    void setPaused(bool paused) override { vorlenAudioPaused(paused ? 1 : 0); }
    void setVolumes(double music, double effects) override { vorlenAudioVolumes(music, effects); }
};

class BrowserPages final : public WebPages {
public:
    void open(const std::string& url) override { vorlenOpenPage(url.c_str()); }
};

class PageHost final : public RunnerHost {
public:
    Program program() const override { return Program{"vorlen", true, false}; }
    std::unique_ptr<WindowHost> openWindow(const WindowOptions&, const AssetPaths& paths,
                                           const SpriteCatalogue& sprites,
                                           std::string&) override {
        return std::make_unique<WebWindowHost>(paths, sprites);
    }
    std::unique_ptr<OffscreenCanvas> openOffscreen(const AssetPaths&, const SpriteCatalogue&,
                                                   std::string& error) override {
        error = "the page draws no pictures to files";
        return nullptr;
    }
    std::unique_ptr<AudioBackend> openMixer(const SoundCatalogue& sounds,
                                            std::string&) override {
        return std::make_unique<WebAudioBackend>(sounds);
    }
    std::string deviceLanguage() override {
        char code[16] = {};
        vorlenDeviceLanguage(code, sizeof code);
        return code;
    }
    std::string userDataFolder() override { return kWebDataFolder; }
    std::unique_ptr<WebPages> openBrowser() override { return std::make_unique<BrowserPages>(); }
};

struct PageGame {
    PageHost host;
    std::unique_ptr<GameSession> session;
};
std::unique_ptr<PageGame> game;

// One animation frame of the page: one turn of the game.
void pageTurn() {
    if (!game || !game->session) return;
    const int code = game->session->step();
    const Runtime& runtime = game->session->runtime();
    vorlenTurnDone(static_cast<int>(runtime.frameNumber()), runtime.sceneName().c_str());
    if (code < 0) return;
    emscripten_cancel_main_loop();
    std::cout.flush();
    std::fflush(nullptr);
    game.reset();
    vorlenGameEnded(code);
}

}  // namespace

int startWebGame(const std::vector<std::string>& args, const GameSetup& setup) {
    game = std::make_unique<PageGame>();
    int code = 0;
    game->session = startGame(args, setup, game->host, code);
    if (!game->session) {
        std::cout.flush();
        std::fflush(nullptr);
        game.reset();
        return code;
    }
    // The page's animation frames (fps 0), without simulating an endless loop: the session
    // lives on the heap and this returns to the page at once.
    emscripten_set_main_loop(pageTurn, 0, 0);
    return -1;
}

int runWebHeadless(const std::vector<std::string>& args, const GameSetup& setup) {
    HeadlessHost host("vorlen-sim");
    const int code = runGame(args, setup, host);
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    return code;
}

}  // namespace vorlen::platform

// What the page hands the game as it happens (web/vorlen_web.js), in logical screen pixels.
extern "C" {

EMSCRIPTEN_KEEPALIVE void vorlen_touch(int kind, double x, double y, int touch) {
    using vorlen::platform::InputEvent;
    InputEvent e;
    e.kind = kind == 0 ? InputEvent::Down : kind == 1 ? InputEvent::Move : InputEvent::Up;
    e.x = x;
    e.y = y;
    e.touch = touch;
    vorlen::platform::pageInput().events.push_back(e);
}

// The mouse's left button: kind 0 down (ctrl: Ctrl held), 1 moved, 2 up.
EMSCRIPTEN_KEEPALIVE void vorlen_mouse(int kind, double x, double y, int ctrl) {
    auto& input = vorlen::platform::pageInput();
    std::vector<vorlen::platform::InputEvent> out;
    if (kind == 0) input.mouse.buttonDown(0, x, y, ctrl != 0, out);
    else if (kind == 1) input.mouse.motion(0, x, y, out);
    else input.mouse.buttonUp(0, x, y, out);
    input.events.insert(input.events.end(), out.begin(), out.end());
}

// Wheel notches at a point: > 0 up (zoom in).
EMSCRIPTEN_KEEPALIVE void vorlen_wheel(double x, double y, int notches) {
    vorlen::platform::pageInput().mouse.wheel(x, y, notches);
}

// True while the mouse holds touch 0 or plays a pinch: real fingers wait till it ends.
EMSCRIPTEN_KEEPALIVE int vorlen_mouse_busy() {
    const auto& mouse = vorlen::platform::pageInput().mouse;
    return mouse.held() || mouse.pinching() ? 1 : 0;
}

// key: 0 back, 1 left, 2 right, 3 space.
EMSCRIPTEN_KEEPALIVE void vorlen_key(int key, int down) {
    using vorlen::platform::InputEvent;
    using vorlen::platform::Key;
    static constexpr Key kKeys[] = {Key::Back, Key::Left, Key::Right, Key::Space};
    if (key < 0 || key > 3) return;
    InputEvent e;
    e.kind = down != 0 ? InputEvent::KeyDown : InputEvent::KeyUp;
    e.key = kKeys[key];
    vorlen::platform::pageInput().events.push_back(e);
}

// The desktop's sound keys, in the order of SoundCommand.
EMSCRIPTEN_KEEPALIVE void vorlen_sound_key(int command) {
    using vorlen::platform::SoundCommand;
    if (command < 0 || command > static_cast<int>(SoundCommand::EffectsLouder)) return;
    vorlen::platform::pageInput().soundCommands.push_back(static_cast<SoundCommand>(command));
}

// The canvas got a new size (the page's window resized or turned).
EMSCRIPTEN_KEEPALIVE void vorlen_page_resized() {
    vorlen::platform::pageInput().resized = true;
}

// The page hidden (1) or shown (0).
EMSCRIPTEN_KEEPALIVE void vorlen_page_hidden(int hidden) {
    using Presence = vorlen::platform::WindowPresence::Event;
    vorlen::platform::pageInput().presence.apply(hidden != 0 ? Presence::Hidden : Presence::Shown);
}

}
