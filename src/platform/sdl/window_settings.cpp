/*
 * Reads and writes the [window] section of an ini-style file and works out window sizes in whole
 * pixels. Loading and saving use the same trimming and section tracking, so both agree on which
 * header starts that section. A loaded size of 0 x 0 stands for no usable size. The two sizing
 * functions are pure arithmetic and touch neither the file nor each other.
 */
#include "platform/sdl/window_settings.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorlen::platform {

namespace {

constexpr int kLogicalWidth = 640, kLogicalHeight = 960;
constexpr int kMinWidth = kLogicalWidth / 4, kMinHeight = kLogicalHeight / 4;
constexpr char kSection[] = "window";

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

bool readInt(const std::string& text, int& out) {
    std::istringstream in(text);
    int value = 0;
    // After the number only white space may follow: "640 " passes, while "640px", an empty text
    // and a number too large for int fail and leave out untouched.
    if (!(in >> value) || !(in >> std::ws).eof()) return false;
    out = value;
    return true;
}

}  // namespace

WindowSettings loadWindowSettings(const std::string& path) {
    WindowSettings settings;
    std::ifstream in(path);
    std::string line, section;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = trimmed(line.substr(1, line.size() - 2));
            continue;
        }
        const auto eq = line.find('=');
        if (section != kSection || eq == std::string::npos) continue;
        const std::string key = trimmed(line.substr(0, eq));
        const std::string value = trimmed(line.substr(eq + 1));
        int number = 0;
        if (!readInt(value, number)) continue;
        if (key == "width" && number > 0) settings.width = number;
        if (key == "height" && number > 0) settings.height = number;
        if (key == "fullscreen") settings.fullscreen = number != 0;
    }
    // Half a size is no size: width=427 with a missing or negative height gives 0 x 0.
    if (settings.width == 0 || settings.height == 0) settings.width = settings.height = 0;
    return settings;
}

bool saveWindowSettings(const std::string& path, const WindowSettings& settings,
                        std::string& error) {
    // The file holds the player's sound settings too: every other section stays as it was.
    std::string others;
    {
        std::ifstream in(path);
        std::string line, section;
        while (std::getline(in, line)) {
            const std::string t = trimmed(line);
            if (!t.empty() && t.front() == '[' && t.back() == ']')
                section = trimmed(t.substr(1, t.size() - 2));
            // The [window] header has already switched the section here, so it is dropped along
            // with its lines. A kept line is copied untrimmed.
            if (section != kSection) others += line + "\n";
        }
    }
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "[" << kSection << "]\n"
            << "width=" << settings.width << "\n"
            << "height=" << settings.height << "\n"
            << "fullscreen=" << (settings.fullscreen ? 1 : 0) << "\n"
            << others;
        // Closing flushes the last buffered bytes, so a full disk shows in the stream's state
        // before the rename replaces the old file.
        out.close();
        if (!out) {
            error = "cannot write " + temp;
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot replace " + path + ": " + ec.message();
        std::remove(temp.c_str());
        return false;
    }
    return true;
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
