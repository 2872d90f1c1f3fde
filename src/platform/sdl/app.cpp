/*
 * Gives the runner a host whose calls forward to the SDL factories and device functions. The
 * argc/argv entry point makes that host as a local, passes it with the arguments and the setup to
 * the runGame overload that takes a host, and returns its result.
 */
#include <string>
#include <vector>

#include "platform/runner.hpp"
#include "platform/sdl/host.hpp"

namespace vorlen::platform {

namespace {

// Everything the runner asks of a host, made through SDL.
class DesktopHost final : public RunnerHost {
public:
    Program program() const override { return Program{}; }
    std::unique_ptr<WindowHost> openWindow(const WindowOptions& options, const AssetPaths& paths,
                                           const SpriteCatalogue& sprites,
                                           std::string& error) override {
        return createWindowHost(options, paths, sprites, error);
    }
    std::unique_ptr<OffscreenCanvas> openOffscreen(const AssetPaths& paths,
                                                   const SpriteCatalogue& sprites,
                                                   std::string& error) override {
        return createOffscreenCanvas(paths, sprites, error);
    }
    std::unique_ptr<AudioBackend> openMixer(const SoundCatalogue& sounds,
                                            std::string& error) override {
        return createMixerBackend(sounds, error);
    }
    std::string deviceLanguage() override { return deviceLanguageCode(); }
    // The qualifier is needed: the bare name would find this method and recurse without end.
    std::string userDataFolder() override { return platform::userDataFolder(); }
    std::unique_ptr<WebPages> openBrowser() override { return createBrowserPages(); }
};

}  // namespace

int runGame(int argc, char** argv, const GameSetup& setup) {
    DesktopHost host;
    // Skips the program name, so argc must be at least 1; argc 3 gives two strings.
    return runGame(std::vector<std::string>(argv + 1, argv + argc), setup, host);
}

}  // namespace vorlen::platform
