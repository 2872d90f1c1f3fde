/*
 * Refuses, for a host without devices, each request for a window, a picture or a mixer: the caller
 * gets nullptr and a reason in `error`, and the arguments are not looked at.
 */
#include "platform/runner_host.hpp"

#include "platform/environment.hpp"

namespace vorlen::platform {

std::unique_ptr<WindowHost> HeadlessHost::openWindow(const WindowOptions&, const AssetPaths&,
                                                     const SpriteCatalogue&, std::string& error) {
    // Overwrites what `error` held; a host named vorlen-sim gives "vorlen-sim has no window".
    error = name_ + " has no window";
    return nullptr;
}

std::unique_ptr<OffscreenCanvas> HeadlessHost::openOffscreen(const AssetPaths&,
                                                             const SpriteCatalogue&,
                                                             std::string& error) {
    error = name_ + " draws no pictures";
    return nullptr;
}

std::unique_ptr<AudioBackend> HeadlessHost::openMixer(const SoundCatalogue&, std::string& error) {
    error = name_ + " plays no sound";
    return nullptr;
}

std::string HeadlessHost::deviceLanguage() {
    return environmentLanguageCode();
}

std::string HeadlessHost::userDataFolder() {
    return environmentDataFolder();
}

// Never nullptr, unlike the three refusals above, and so it needs no `error`.
std::unique_ptr<WebPages> HeadlessHost::openBrowser() {
    return std::make_unique<RecordingWebPages>();
}

}  // namespace vorlen::platform
