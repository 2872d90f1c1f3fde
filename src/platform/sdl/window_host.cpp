#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <utility>

#if defined(__linux__)
#include <time.h>
#include <unistd.h>
#endif

#include "platform/frame_recorder.hpp"
#include "platform/desktop_touch.hpp"
#include "platform/sdl/host.hpp"
#include "platform/sdl/renderer_choice.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/window_events.hpp"
#include "platform/sdl/window_settings.hpp"
#include "platform/sdl/window_stretch.hpp"
#include "platform/sprites.hpp"

namespace vorlen::platform {

namespace {

constexpr int kLogicalWidth = 640, kLogicalHeight = 960;
constexpr int kFramesPerSecond = 30;
// After a stall the game catches up at most this many frames, then carries on from now.
constexpr int kMaxFramesDue = 5;

std::string noDisplay(const std::string& why) {
    return "no display available (" + why + "); run with --headless to play without a window";
}

bool displayNamed() {
#if defined(__linux__) || defined(__FreeBSD__)
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// A device node a GPU driver would open. Without one, OpenGL can only be a software
// rasteriser, and trying it would cost start-up time for nothing.
bool gpuDevicePresent() {
#if defined(__linux__)
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("/dev/nvidia0", ec)) return true;
    for (fs::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0 ||
            it->path().filename().string().rfind("card", 0) == 0)
            return true;
    return false;
#else
    return true;
#endif
}

// The OpenGL renderer string of the current context ("llvmpipe (LLVM 15.0.6, 256 bits)").
std::string glRendererName() {
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// Milliseconds since this process started, where the system tells its start time (Linux:
// /proc/self/stat, in clock ticks since boot); otherwise since SDL started, a little later.
double msSinceProcessStart() {
#if defined(__linux__)
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    const auto close = stat.rfind(')');
    timespec now{};
    if (close != std::string::npos && clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        // The fields after the name start at the third; the start time is the 22nd.
        for (int i = 3; i < 22 && fields >> field; ++i) {
        }
        unsigned long long startTicks = 0;
        if (fields >> startTicks) {
            const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
            return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 -
                    static_cast<double>(startTicks) / ticks) *
                   1000.0;
        }
    }
#endif
    return static_cast<double>(SDL_GetTicks64());
}

std::optional<Key> gameKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:  // a phone's back button
            return Key::Back;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_SPACE:
            return Key::Space;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<WindowPresence::Event> presenceEvent(const SDL_Event& event) {
    using Presence = WindowPresence::Event;
    if (event.type == SDL_APP_WILLENTERBACKGROUND) return Presence::Hidden;
    if (event.type == SDL_APP_DIDENTERFOREGROUND) return Presence::Shown;
    if (event.type != SDL_WINDOWEVENT) return std::nullopt;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            return Presence::Minimised;
        // A minimised window that was maximised may come back as maximised, not restored.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            return Presence::Restored;
        case SDL_WINDOWEVENT_HIDDEN:
            return Presence::Hidden;
        case SDL_WINDOWEVENT_SHOWN:
            return Presence::Shown;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return Presence::FocusLost;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            return Presence::FocusGained;
        default:
            return std::nullopt;
    }
}

namespace {

// The desktop's sound keys: M and N turn the music and the sound effects off and on; minus
// and plus, and [ and ], make each quieter and louder.
std::optional<SoundCommand> soundKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_m:
            return SoundCommand::ToggleMusic;
        case SDLK_n:
            return SoundCommand::ToggleEffects;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return SoundCommand::MusicQuieter;
        case SDLK_EQUALS:
        case SDLK_PLUS:
        case SDLK_KP_PLUS:
            return SoundCommand::MusicLouder;
        case SDLK_LEFTBRACKET:
            return SoundCommand::EffectsQuieter;
        case SDLK_RIGHTBRACKET:
            return SoundCommand::EffectsLouder;
        default:
            return std::nullopt;
    }
}

class SdlWindowHost final : public WindowHost {
public:
    SdlWindowHost(const WindowOptions& options)
        : settingsPath_(options.settingsPath), readoutShown_(options.debug) {}

    ~SdlWindowHost() override {
        if (settingsDirty_) saveSettings();
        canvas_.reset();
        picture_.reset();
        renderer_.reset();
        window_.reset();
        if (textOpen_) closeTextAndImages();
        if (videoOpen_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool init(const WindowOptions& options, const AssetPaths& paths, const SpriteCatalogue& sprites,
              std::string& error) {
        if (!displayNamed()) {
            error = noDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = noDisplay(SDL_GetError());
            return false;
        }
        videoOpen_ = true;

        settings_ = settingsPath_.empty() ? WindowSettings{} : loadWindowSettings(settingsPath_);
        SDL_Rect usable{0, 0, kLogicalWidth, kLogicalHeight};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
        WindowSize size = settings_.width > 0 ? clampWindowSize({settings_.width, settings_.height},
                                                                usable.w, usable.h)
                                              : fitPortraitWindow(usable.w, usable.h);
        settings_.width = size.width;
        settings_.height = size.height;

        // Upscaled pictures are filtered, not blocky, when the window is larger than 640x960.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        // Hidden until its renderer is settled: a software choice may need a new window.
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
        if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        auto makeWindow = [&] {
            window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, size.width, size.height, flags));
            if (window_)
                SDL_SetWindowMinimumSize(window_.get(), kLogicalWidth / 4, kLogicalHeight / 4);
            return window_ != nullptr;
        };
        if (!makeWindow()) {
            error = noDisplay(SDL_GetError());
            return false;
        }

        GraphicsSeen seen;
        seen.gpuDevice = gpuDevicePresent();
        if (needsProbe(options.renderer, seen)) {
            seen.probed = true;
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
            SDL_RendererInfo info;
            if (renderer_ && SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
                seen.accelerated = info.name;
                if (seen.accelerated.rfind("opengl", 0) == 0) seen.glRenderer = glRendererName();
            }
        }
        rendererChoice_ = chooseRenderer(options.renderer, seen);
        if (rendererChoice_.kind == RendererKind::Software) {
            if (renderer_) {
                // A window that had an OpenGL context keeps its OpenGL visual; start afresh.
                renderer_.reset();
                if (!makeWindow()) {
                    error = noDisplay(SDL_GetError());
                    return false;
                }
            }
            // Without this hint SDL puts the software renderer's window surface behind an
            // OpenGL texture on X11: a few milliseconds a frame and tens of megabytes more.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        }
        if (!renderer_) {
            error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
            return false;
        }
        if (options.debug)
            std::cerr << "renderer: " << rendererName(rendererChoice_.kind) << " ("
                      << rendererChoice_.reason << ")\n";
        SDL_ShowWindow(window_.get());
        SDL_RenderSetLogicalSize(renderer_.get(), kLogicalWidth, kLogicalHeight);
        picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                         SDL_TEXTUREACCESS_TARGET, kLogicalWidth, kLogicalHeight));
        // The picture covers its area: a plain copy, far cheaper than a blended one in software.
        if (picture_) SDL_SetTextureBlendMode(picture_.get(), SDL_BLENDMODE_NONE);

        if (!openTextAndImages(error)) return false;
        textOpen_ = true;
        const std::string spriteFolder =
            sprites.folder().empty() ? paths.assetDir + "/sprites" : sprites.folder();
        canvas_ = std::make_unique<SdlCanvas>(renderer_.get(), sprites, spriteFolder);
        if (rendererChoice_.kind == RendererKind::Software) canvas_->keepModulatedCopies();
        if (!canvas_->loadFonts(paths.assetDir + "/fonts", error)) return false;
        // The icon is the picture the game's manifests name; without one the window still
        // works and the desktop shows its generic icon.
        if (const int icon = sprites.windowIcon(); icon >= 0)
            if (SdlPtr<SDL_Surface> picture = loadPicture(spriteFolder, sprites.at(icon)))
                SDL_SetWindowIcon(window_.get(), picture.get());

        if (!options.statsPath.empty()) {
            stats_.open(options.statsPath, std::ios::trunc);
            if (!stats_) {
                error = "cannot write " + options.statsPath;
                return false;
            }
            stats_ << "# frame work_ms drawn (work: input, game frames, drawing and presenting)\n";
        }
        // SDL takes typing from the start on a desktop; the game takes it only while one of
        // its text fields asks for it (setTyping), and SDL's state is the one fact the keys
        // go by.
        SDL_StopTextInput();
        period_ = SDL_GetPerformanceFrequency() / kFramesPerSecond;
        nextFrame_ = SDL_GetPerformanceCounter();
        return true;
    }

    bool poll(long frame, std::vector<InputEvent>& events) override {
        bool open = true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (!handle(frame, e, events)) open = false;
        }
        touch_.step(frame, events);
        return open;
    }

    bool suspended() const override { return presence_.suspended(); }

    std::vector<SoundCommand> takeSoundCommands() override {
        return std::exchange(soundCommands_, {});
    }

    void setTyping(bool typing) override {
        if (typing == (SDL_IsTextInputActive() == SDL_TRUE)) return;
        if (typing)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    // The frame draws into a list first; only a list unlike the one on the screen is
    // rendered and presented, so a still picture costs next to nothing.
    Canvas& beginFrame() override {
        recorder_.reset();
        began_ = true;
        return recorder_;
    }

    void present() override {
        if (!std::exchange(began_, false)) return;
        // The readout is part of the picture: a new figure draws the frame again.
        const std::uint64_t hash =
            recorder_.hash() ^ (readoutShown_ ? std::hash<std::string>{}(readout_) : 0);
        if (!gate_.shouldDraw(hash)) return;
        // The 640 x 960 picture is drawn once at its own size, then scaled to the window in
        // one copy: a large window costs one stretch, not every draw at its size.
        const bool offscreen =
            picture_ && SDL_SetRenderTarget(renderer_.get(), picture_.get()) == 0;
        recorder_.replay(*canvas_);
        if (readoutShown_) drawReadout();
        // Read back while the picture is still the target.
        const bool changesSent =
            offscreen && rendererChoice_.kind == RendererKind::Software && sendChanges();
        if (offscreen) SDL_SetRenderTarget(renderer_.get(), nullptr);
        if (!changesSent) {
            // The whole window, letterbox bars included. A software window keeps its pixels
            // from one present to the next, and the picture covers all but the bars: they
            // need drawing only after the window changed. A GPU's back buffer is undefined
            // after a present.
            const bool keepsPixels = offscreen && rendererChoice_.kind == RendererKind::Software;
            if (!keepsPixels || !barsDrawn_) {
                SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
                SDL_RenderClear(renderer_.get());
                barsDrawn_ = true;
            }
            if (offscreen) SDL_RenderCopy(renderer_.get(), picture_.get(), nullptr, nullptr);
            SDL_RenderPresent(renderer_.get());
        }
        if (!drawnOnce_ && stats_)
            stats_ << "# first present " << msSinceProcessStart() << " ms after the start\n";
        drawnOnce_ = true;
        drawn_ = true;
        ++drawnSinceReadout_;
    }

    int waitForFrame() override {
        Uint64 now = SDL_GetPerformanceCounter();
        noteWork(now);
        const bool resumed = presence_.takeResumed();
        if (presence_.suspended() || resumed) {
            // Time spent away is not game time: no catching up afterwards.
            nextFrame_ = now + period_;
            if (presence_.suspended()) SDL_Delay(1000 / kFramesPerSecond);
            return 1;
        }
        if (now < nextFrame_) {
            // Asleep to the frame's millisecond, never spinning: waking a little late costs
            // nothing, since the next frame is due at its own time, not a period after this one.
            const Uint64 frequency = SDL_GetPerformanceFrequency();
            const Uint64 ms = ((nextFrame_ - now) * 1000 + frequency - 1) / frequency;
            SDL_Delay(static_cast<Uint32>(ms));
            now = std::max(SDL_GetPerformanceCounter(), nextFrame_);
        }
        lastWake_ = now;
        const Uint64 due = 1 + (now - nextFrame_) / period_;
        if (due > kMaxFramesDue) {
            nextFrame_ = now + period_;
            return kMaxFramesDue;
        }
        nextFrame_ += due * period_;
        return static_cast<int>(due);
    }

private:
    // The software window: the picture just drawn is read back and compared with the one on
    // the screen, and only the bands that changed are filtered into the window's surface and
    // sent to the display. SDL's own scaled copy filters the whole window every frame, the
    // largest cost of a board in play. False when the window's pixels are not 32-bit RGB:
    // the caller then copies and presents through the renderer.
    bool sendChanges() {
        SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
        if (!surface || surface->format->BytesPerPixel != 4 ||
            surface->format->Rmask != 0xff0000u || surface->format->Gmask != 0xff00u ||
            surface->format->Bmask != 0xffu)
            return false;
        constexpr std::size_t kPixels = std::size_t{kLogicalWidth} * kLogicalHeight;
        constexpr int kTile = 32;
        shown_.resize(kPixels);
        strip_.resize(std::size_t{kLogicalWidth} * kTile);
        const PixelRect viewport =
            letterboxViewport(kLogicalWidth, kLogicalHeight, surface->w, surface->h);
        const bool whole = !barsDrawn_ || !(viewport == stretch_.viewport());
        stretch_.setGeometry(kLogicalWidth, kLogicalHeight, viewport);
        // Read back a band of rows at a time, each compared with the picture on the screen
        // and then put in its place: one picture's worth of memory, not two.
        std::vector<PixelRect> areas;
        for (int top = 0; top < kLogicalHeight; top += kTile) {
            const int rows = std::min(kTile, kLogicalHeight - top);
            const SDL_Rect band{0, top, kLogicalWidth, rows};
            if (SDL_RenderReadPixels(renderer_.get(), &band, SDL_PIXELFORMAT_RGB888, strip_.data(),
                                     kLogicalWidth * 4) != 0) {
                // What is kept no longer matches the screen: the next frame draws it whole.
                barsDrawn_ = false;
                return false;
            }
            std::uint32_t* kept = shown_.data() + static_cast<std::ptrdiff_t>(top) * kLogicalWidth;
            if (!whole)
                for (PixelRect changed :
                     changedRects(kept, strip_.data(), kLogicalWidth, rows, kLogicalWidth, kTile)) {
                    changed.y += top;
                    areas.push_back(stretch_.reach(changed));
                }
            std::copy(strip_.begin(), strip_.begin() + std::ptrdiff_t{rows} * kLogicalWidth, kept);
        }
        if (whole) {
            // Black bars beside or above and below the picture; the picture covers the rest.
            const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
            const SDL_Rect bars[] = {
                {0, 0, surface->w, viewport.y},
                {0, viewport.y + viewport.h, surface->w, surface->h - viewport.y - viewport.h},
                {0, viewport.y, viewport.x, viewport.h},
                {viewport.x + viewport.w, viewport.y, surface->w - viewport.x - viewport.w,
                 viewport.h}};
            for (const SDL_Rect& bar : bars)
                if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
            areas.push_back(viewport);
        }
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
        for (const PixelRect& area : areas)
            stretch_.stretch(shown_.data(), kLogicalWidth,
                             static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4,
                             area);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        if (whole) {
            SDL_UpdateWindowSurface(window_.get());
            barsDrawn_ = true;
        } else if (!areas.empty()) {
            std::vector<SDL_Rect> rects;
            for (const PixelRect& a : areas) rects.push_back(SDL_Rect{a.x, a.y, a.w, a.h});
            SDL_UpdateWindowSurfaceRects(window_.get(), rects.data(),
                                         static_cast<int>(rects.size()));
        }
        return true;
    }

    // The work since the last wake-up (input, game frames, drawing, presenting) ends here.
    void noteWork(Uint64 now) {
        if (lastWake_ == 0) return;
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        const double ms = static_cast<double>(now - lastWake_) * 1000.0 / frequency;
        lastWake_ = 0;
        ++worked_;
        if (stats_) stats_ << worked_ << " " << ms << " " << (drawn_ ? 1 : 0) << "\n";
        drawn_ = false;
        workSinceReadout_ += ms;
        ++framesSinceReadout_;
        if (readoutStart_ == 0) readoutStart_ = now;
        const double elapsed = static_cast<double>(now - readoutStart_) / frequency;
        if (elapsed >= kReadoutSeconds) {
            char text[96];
            std::snprintf(text, sizeof text, "%.0f fps  %.2f ms  %s",
                          static_cast<double>(drawnSinceReadout_) / elapsed,
                          workSinceReadout_ / framesSinceReadout_,
                          std::string(rendererName(rendererChoice_.kind)).c_str());
            readout_ = text;
            readoutStart_ = now;
            workSinceReadout_ = 0;
            framesSinceReadout_ = drawnSinceReadout_ = 0;
        }
    }

    // Pictures drawn a second, the mean work of a frame, the renderer; top left, in the small
    // print's font on a faint slip, so that it hides little of the game.
    void drawReadout() {
        if (readout_.empty()) return;
        Canvas& c = *canvas_;
        c.setView({});
        c.setClip(std::nullopt);
        c.setOpacity(0.45);
        c.setColour(kBlack);
        c.fillRect(0, 0, 8 + canvas_->textWidth(kReadoutFont, readout_),
                   4 + canvas_->lineHeight(kReadoutFont));
        c.setOpacity(0.85);
        c.setColour(kWhite);
        c.setFont(kReadoutFont);
        c.setHAlign(HAlign::Left);
        c.drawText(4, 2, readout_);
    }

    // False on SDL_QUIT.
    bool handle(long frame, const SDL_Event& e, std::vector<InputEvent>& events) {
        if (const auto presence = presenceEvent(e)) presence_.apply(*presence);
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_MOUSEBUTTONDOWN:
                // Touches already arrive as finger events; SDL's mouse copies of them are dropped.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                touch_.buttonDown(frame, e.button.x, e.button.y, ctrlHeld_, events);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                touch_.buttonUp(frame, e.button.x, e.button.y, events);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                touch_.motion(frame, e.motion.x, e.motion.y, events);
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                float lx = 0, ly = 0;
                SDL_RenderWindowToLogical(renderer_.get(), x, y, &lx, &ly);
                const int notches =
                    e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                touch_.wheel(lx, ly, notches);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                finger(frame, e.tfinger, events);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Ctrl as it was when this event happened, not when the queue is read: a
                // quick Ctrl+click would otherwise lose its Ctrl.
                ctrlHeld_ = (e.key.keysym.mod & KMOD_CTRL) != 0;
                key(frame, e.key, events);
                break;
            case SDL_TEXTINPUT:
                // Only a field that takes typing hears it (SDL sends none otherwise).
                if (SDL_IsTextInputActive() == SDL_TRUE) typed(frame, e.text.text, events);
                break;
            case SDL_WINDOWEVENT:
                window(e.window);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                redrawAll();
                break;
            default:
                break;
        }
        return true;
    }

    void finger(long frame, const SDL_TouchFingerEvent& f, std::vector<InputEvent>& events) {
        if (f.touchId == SDL_MOUSE_TOUCHID) return;
        int touch = -1;
        InputEvent::Kind kind = InputEvent::Move;
        if (f.type == SDL_FINGERDOWN) {
            touch = fingers_.press(f.fingerId);
            kind = InputEvent::Down;
        } else if (f.type == SDL_FINGERUP) {
            touch = fingers_.release(f.fingerId);
            kind = InputEvent::Up;
        } else {
            touch = fingers_.find(f.fingerId);
        }
        if (touch < 0) return;
        InputEvent event;
        event.frame = frame;
        event.kind = kind;
        event.touch = touch;
        // With a logical size set, SDL gives finger positions as fractions of the letterboxed
        // picture, not of the window.
        event.x = clampToScreenX(f.x * kLogicalWidth);
        event.y = clampToScreenY(f.y * kLogicalHeight);
        events.push_back(event);
    }

    void typed(long frame, const char* text, std::vector<InputEvent>& events) {
        InputEvent event;
        event.frame = frame;
        event.kind = InputEvent::Text;
        event.text = text;
        events.push_back(event);
    }

    void key(long frame, const SDL_KeyboardEvent& k, std::vector<InputEvent>& events) {
        const SDL_Keycode code = k.keysym.sym;
        // While a text field takes typing, every key types (SDL_TEXTINPUT brings the
        // characters) and no shortcut of the window acts: M is a letter of the name then,
        // not the music.
        const bool typing = SDL_IsTextInputActive() == SDL_TRUE;
        // Beside the keys they are to the game, the key that deletes and Enter type for the
        // field; held, the delete repeats as a keyboard's does.
        if (typing && k.type == SDL_KEYDOWN && !(k.keysym.mod & KMOD_ALT)) {
            if (code == SDLK_BACKSPACE) typed(frame, "\b", events);
            if (code == SDLK_RETURN || code == SDLK_KP_ENTER) typed(frame, "\r", events);
        }
        if (k.repeat) return;
        const bool toggle = code == SDLK_F11 || ((code == SDLK_RETURN || code == SDLK_KP_ENTER) &&
                                                 (k.keysym.mod & KMOD_ALT));
        if (toggle) {
            if (k.type == SDL_KEYDOWN && !typing) toggleFullscreen();
            return;
        }
        if (const std::optional<SoundCommand> command = soundKey(code)) {
            if (k.type == SDL_KEYDOWN && !typing) soundCommands_.push_back(*command);
            return;
        }
        const std::optional<Key> gameKeyPressed = gameKey(code);
        if (!gameKeyPressed) return;
        InputEvent event;
        event.frame = frame;
        event.kind = k.type == SDL_KEYDOWN ? InputEvent::KeyDown : InputEvent::KeyUp;
        event.key = *gameKeyPressed;
        events.push_back(event);
    }

    void window(const SDL_WindowEvent& w) {
        // Whatever may have spoilt or rescaled the picture on the screen draws it again.
        switch (w.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                redrawAll();
                break;
            default:
                break;
        }
        switch (w.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                ctrlHeld_ = (SDL_GetModState() & KMOD_CTRL) != 0;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Only the windowed size is kept: leaving fullscreen goes back to it.
                if (!(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) &&
                    (w.data1 != settings_.width || w.data2 != settings_.height)) {
                    settings_.width = w.data1;
                    settings_.height = w.data2;
                    settingsDirty_ = true;
                }
                break;
            default:
                break;
        }
    }

    // The next frame is drawn whole, bars and all, whatever is on the screen.
    void redrawAll() {
        gate_.invalidate();
        barsDrawn_ = false;
    }

    void toggleFullscreen() {
        const bool fullscreen = !(SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN);
        if (SDL_SetWindowFullscreen(window_.get(),
                                    fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            std::cerr << "cannot switch fullscreen: " << SDL_GetError() << "\n";
            return;
        }
        settings_.fullscreen = fullscreen;
        redrawAll();
        saveSettings();
    }

    void saveSettings() {
        settingsDirty_ = false;
        if (settingsPath_.empty()) return;
        std::string error;
        if (!saveWindowSettings(settingsPath_, settings_, error)) std::cerr << error << "\n";
    }

    std::string settingsPath_;
    WindowSettings settings_;
    bool settingsDirty_ = false;
    bool videoOpen_ = false, textOpen_ = false;
    SdlPtr<SDL_Window> window_;
    SdlPtr<SDL_Renderer> renderer_;
    std::unique_ptr<SdlCanvas> canvas_;
    SdlPtr<SDL_Texture> picture_;  // the logical picture; nullptr: drawn straight to the window
    RendererChoice rendererChoice_;
    FrameRecorder recorder_;
    RedrawGate gate_;
    bool began_ = false;
    bool barsDrawn_ = false;  // the letterbox bars, on a window that keeps its pixels
    // The software window's picture as on the screen, a band of the one just drawn, and how
    // the picture is scaled into the window.
    std::vector<std::uint32_t> shown_, strip_;
    PictureStretch stretch_;
    bool drawnOnce_ = false;

    // Frame times: the --debug readout and the --stats file.
    static constexpr double kReadoutSeconds = 0.5;
    static constexpr int kReadoutFont = 3;  // the small print
    bool readoutShown_ = false;
    std::string readout_;
    std::ofstream stats_;
    Uint64 lastWake_ = 0, readoutStart_ = 0;
    long worked_ = 0;
    bool drawn_ = false;
    double workSinceReadout_ = 0;
    int framesSinceReadout_ = 0, drawnSinceReadout_ = 0;

    DesktopTouch touch_;
    FingerSlots fingers_;
    bool ctrlHeld_ = false;
    WindowPresence presence_;
    std::vector<SoundCommand> soundCommands_;
    Uint64 period_ = 1, nextFrame_ = 0;
};

}  // namespace

std::unique_ptr<WindowHost> createWindowHost(const WindowOptions& options, const AssetPaths& paths,
                                             const SpriteCatalogue& sprites, std::string& error) {
    auto host = std::make_unique<SdlWindowHost>(options);
    if (!host->init(options, paths, sprites, error)) return nullptr;
    return host;
}

}  // namespace vorlen::platform
