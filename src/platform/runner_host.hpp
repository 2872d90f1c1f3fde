#pragma once
// What a host adds to the runner: a window, an off-screen picture, a mixer, the device
// language, the user's data folder, the browser. The runner itself needs no multimedia
// library; the desktop host (src/platform/sdl/) supplies all of this through SDL, and
// HeadlessHost supplies none of the drawing and sound, for vorlen-sim.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.hpp"
#include "platform/canvas.hpp"
#include "platform/input.hpp"
#include "platform/options.hpp"
#include "platform/player_sound.hpp"
#include "platform/web.hpp"

namespace vorlen::platform {

class SpriteCatalogue;

// Fonts 0-3 and the pictures of the sprite catalogue, loaded for one renderer.
struct AssetPaths {
    std::string assetDir;  // holds sprites/, fonts/, sound/, config.ini
};

// An off-screen 640 x 960 picture: headless screenshots and benchmarks. Works with no display.
class OffscreenCanvas {
public:
    virtual ~OffscreenCanvas() = default;
    virtual Canvas& canvas() = 0;
    // Writes the picture drawn so far; false (with `error`) when the file cannot be written.
    virtual bool savePng(const std::string& path, std::string& error) = 0;
    // The colour of one pixel of the picture drawn so far (tests); black outside it.
    virtual Colour pixel(int x, int y) = 0;
    // The width of `text` in font `font` as the canvas draws it, and the height of one line
    // of that font (text-fit checks).
    virtual int textWidth(int font, std::string_view text) = 0;
    virtual int lineHeight(int font) = 0;
};

// The window's own small settings file in the data folder: its size, fullscreen, and the
// player's sound settings (platform/player_sound.hpp).
inline constexpr char kWindowSettingsFile[] = "window.ini";

struct WindowOptions {
    std::string settingsPath;  // the window's own small settings file (size, fullscreen)
    std::string title = "Vorlen";
    RendererRequest renderer = RendererRequest::Auto;
    bool debug = false;  // says which renderer was chosen and why, and shows the frame times
    std::string statsPath;  // where the time of every frame goes; empty: nowhere
};

// The game's window: portrait, resizable, letterboxed, F11 / Alt+Enter for fullscreen.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Collects the input that arrived since the last call as events stamped with `frame`
    // (logical screen coordinates). False when the player closed the window.
    virtual bool poll(long frame, std::vector<InputEvent>& events) = 0;
    // The desktop's sound keys pressed since the last call, in order.
    virtual std::vector<SoundCommand> takeSoundCommands() { return {}; }
    // Whether a text field of the game takes what the keyboard types, told after every turn
    // of frames. While it does, every key types into it and none of the window's own key
    // shortcuts acts (the sound keys, fullscreen); the game's keys (back, left, right,
    // space) still reach the game.
    virtual void setTyping(bool typing) { (void)typing; }
    // True while minimised, hidden or without the focus (platform/window_presence.hpp): the
    // game runs no frames meanwhile and the music holds.
    virtual bool suspended() const = 0;
    virtual Canvas& beginFrame() = 0;  // the canvas for this frame's picture
    virtual void present() = 0;
    // Blocks until the next frame is due (30 a second of game time); returns how many frames
    // are due (1 normally, more after a stall, capped).
    virtual int waitForFrame() = 0;
};

class RunnerHost {
public:
    virtual ~RunnerHost() = default;
    // The program's name and whether it serves a window and pictures at all; the runner
    // refuses what it does not serve before it loads anything.
    virtual Program program() const = 0;
    // nullptr with `error` when no display is available or the window cannot be made.
    virtual std::unique_ptr<WindowHost> openWindow(const WindowOptions& options,
                                                   const AssetPaths& paths,
                                                   const SpriteCatalogue& sprites,
                                                   std::string& error) = 0;
    // nullptr with `error` when the picture cannot be made.
    virtual std::unique_ptr<OffscreenCanvas> openOffscreen(const AssetPaths& paths,
                                                           const SpriteCatalogue& sprites,
                                                           std::string& error) = 0;
    // Sound for a windowed session; nullptr (with `error`) when no audio device opens.
    virtual std::unique_ptr<AudioBackend> openMixer(const SoundCatalogue& sounds,
                                                    std::string& error) = 0;
    // The system locale's two-letter language code ("es", "en", ...), or "" when unknown.
    virtual std::string deviceLanguage() = 0;
    // The user's data folder for the game's files (created if missing).
    virtual std::string userDataFolder() = 0;
    // Opens pages in the browser (windowed sessions).
    virtual std::unique_ptr<WebPages> openBrowser() = 0;
};

// The host of vorlen-sim: no window, no pictures, no sound; the device language and the data
// folder come from the environment as the desktop game finds them on Linux, so its headless
// runs match `vorlen --headless` byte for byte.
class HeadlessHost final : public RunnerHost {
public:
    explicit HeadlessHost(std::string name) : name_(std::move(name)) {}
    Program program() const override { return Program{name_, false, false}; }
    std::unique_ptr<WindowHost> openWindow(const WindowOptions& options, const AssetPaths& paths,
                                           const SpriteCatalogue& sprites,
                                           std::string& error) override;
    std::unique_ptr<OffscreenCanvas> openOffscreen(const AssetPaths& paths,
                                                   const SpriteCatalogue& sprites,
                                                   std::string& error) override;
    std::unique_ptr<AudioBackend> openMixer(const SoundCatalogue& sounds,
                                            std::string& error) override;
    std::string deviceLanguage() override;
    std::string userDataFolder() override;
    std::unique_ptr<WebPages> openBrowser() override;

private:
    std::string name_;
};

}  // namespace vorlen::platform
