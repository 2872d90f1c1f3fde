#pragma once
// The SDL side of the platform, seen from the rest of it: no SDL type crosses this header.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.hpp"
#include "platform/canvas.hpp"
#include "platform/input.hpp"
#include "platform/web.hpp"

namespace vorlen::platform {

class SpriteCatalogue;

// Fonts 0-3 and the pictures of the sprite catalogue, loaded for one renderer.
struct AssetPaths {
    std::string assetDir;  // holds sprites/, fonts/, sound/, config.ini
};

// An off-screen 640 x 960 picture drawn by SDL's software renderer: headless screenshots
// and benchmarks. Works with no display.
class OffscreenCanvas {
public:
    static std::unique_ptr<OffscreenCanvas> create(const AssetPaths& paths,
                                                   const SpriteCatalogue& sprites,
                                                   std::string& error);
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

struct WindowOptions {
    std::string settingsPath;  // the window's own small settings file (size, fullscreen)
    std::string title = "Vorlen";
};

// The game's window: portrait, resizable, letterboxed, F11 / Alt+Enter for fullscreen.
class WindowHost {
public:
    // nullptr with `error` when no display is available or the window cannot be made.
    static std::unique_ptr<WindowHost> create(const WindowOptions& options,
                                              const AssetPaths& paths,
                                              const SpriteCatalogue& sprites, std::string& error);
    virtual ~WindowHost() = default;
    // Collects the input that arrived since the last call as events stamped with `frame`
    // (logical screen coordinates). False when the player closed the window.
    virtual bool poll(long frame, std::vector<InputEvent>& events) = 0;
    // True while minimised or in the background: the game runs no frames meanwhile.
    virtual bool suspended() const = 0;
    virtual Canvas& beginFrame() = 0;  // the canvas for this frame's picture
    virtual void present() = 0;
    // Blocks until the next frame is due (30 a second of game time); returns how many frames
    // are due (1 normally, more after a stall, capped).
    virtual int waitForFrame() = 0;
};

// SDL_mixer behind the audio model; nullptr (with `error`) when no audio device opens.
std::unique_ptr<AudioBackend> createMixerBackend(const SoundCatalogue& sounds, std::string& error);

// The system locale's two-letter language code ("es", "en", ...), or "" when unknown.
std::string deviceLanguageCode();
// The user's data folder for the game's files (created if missing).
std::string userDataFolder();
// Opens pages in the browser.
std::unique_ptr<WebPages> createBrowserPages();

}  // namespace vorlen::platform
