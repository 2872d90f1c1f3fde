#include "platform/sdl/window_settings.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ini_file.hpp"

namespace vorlen::platform {

namespace {

constexpr int kLogicalWidth = 640, kLogicalHeight = 960;
constexpr int kMinWidth = kLogicalWidth / 4, kMinHeight = kLogicalHeight / 4;
constexpr char kSection[] = "window";
// No window is wider or taller than this many pixels; a larger number was not saved by us.
constexpr double kMaxSidePixels = 1 << 16;

// A whole number of the [window] section, or nothing.
std::optional<int> wholeNumber(const IniDocument& file, const char* key) {
    const double value = file.real(kSection, key, std::nan(""));
    if (!(std::abs(value) <= kMaxSidePixels) || value != std::floor(value)) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

WindowSettings loadWindowSettings(const std::string& path) {
    IniDocument file;
    file.load(path);
    WindowSettings settings;
    const std::optional<int> width = wholeNumber(file, "width");
    const std::optional<int> height = wholeNumber(file, "height");
    if (width && height && *width > 0 && *height > 0) {
        settings.width = *width;
        settings.height = *height;
    }
    if (const std::optional<int> fullscreen = wholeNumber(file, "fullscreen"))
        settings.fullscreen = *fullscreen != 0;
    return settings;
}

bool saveWindowSettings(const std::string& path, const WindowSettings& settings,
                        std::string& error) {
    IniDocument file;
    file.load(path);
    file.setReal(kSection, "width", settings.width);
    file.setReal(kSection, "height", settings.height);
    file.setReal(kSection, "fullscreen", settings.fullscreen ? 1 : 0);
    return file.save(path, &error);
}

WindowSize fitPortraitWindow(int usableWidth, int usableHeight) {
    // The tighter side decides. For a usable 1366 x 728 the height gives 655.2 / 960 = 0.6825, so
    // the unit is 218 and the window 436 x 654.
    const double scale =
        std::min(usableWidth * 0.9 / kLogicalWidth, usableHeight * 0.9 / kLogicalHeight);
    if (scale <= 0) return {kLogicalWidth, kLogicalHeight};
    // A window within a few percent of the logical screen, or up to a quarter larger, gains
    // nothing from scaling and loses every picture's pixel-exact look: a 1080-line desktop
    // gets exactly 640x960 (up to 95% of its usable height).
    if (scale >= 0.95 && scale < 1.25) return {kLogicalWidth, kLogicalHeight};
    // Whole multiples of 2 x 3 keep the picture exactly 2:3, with no letterbox bars.
    const int unit = std::max(1, static_cast<int>(scale * kLogicalWidth / 2));
    return {unit * 2, unit * 3};
}

WindowSize clampWindowSize(WindowSize size, int usableWidth, int usableHeight) {
    if (usableWidth > 0) size.width = std::min(size.width, usableWidth);
    if (usableHeight > 0) size.height = std::min(size.height, usableHeight);
    // The minimum comes last and so wins over a smaller screen: 100 usable pixels of width still
    // give 160.
    size.width = std::max(size.width, kMinWidth);
    size.height = std::max(size.height, kMinHeight);
    return size;
}

}  // namespace vorlen::platform
