#pragma once
// The SDL side of the platform, seen from the rest of it: no SDL type crosses this header.
// It makes the runner's window, off-screen picture, mixer and device services
// (platform/runner_host.hpp) through SDL, and runs the desktop game with them.

#include <memory>
#include <string>

#include "platform/app.hpp"
#include "platform/audio.hpp"
#include "platform/runner_host.hpp"
#include "platform/web.hpp"

namespace vorlen::platform {

class SpriteCatalogue;

// The desktop game, `vorlen`: the runner with SDL's window, pictures and sound.
int runGame(int argc, char** argv, const GameSetup& setup);

// An off-screen picture drawn by SDL's software renderer; works with no display.
std::unique_ptr<OffscreenCanvas> createOffscreenCanvas(const AssetPaths& paths,
                                                       const SpriteCatalogue& sprites,
                                                       std::string& error);

// nullptr with `error` when no display is available or the window cannot be made.
std::unique_ptr<WindowHost> createWindowHost(const WindowOptions& options, const AssetPaths& paths,
                                             const SpriteCatalogue& sprites, std::string& error);

// SDL_mixer behind the audio model; nullptr (with `error`) when no audio device opens.
std::unique_ptr<AudioBackend> createMixerBackend(const SoundCatalogue& sounds, std::string& error);

// The system locale's two-letter language code ("es", "en", ...), or "" when unknown.
std::string deviceLanguageCode();
// The user's data folder for the game's files (created if missing).
std::string userDataFolder();
// Opens pages in the browser.
std::unique_ptr<WebPages> createBrowserPages();

}  // namespace vorlen::platform
