#pragma once
// The window's own small settings file: its last size and whether it was fullscreen, so the
// next start opens the window as the player left it.
//
//   [window]
//   width=427
//   height=640
//   fullscreen=0

#include <string>

namespace vorlen::platform {

struct WindowSettings {
    int width = 0, height = 0;  // 0: never saved, fit the window to the screen
    bool fullscreen = false;
};

// The file is read and written as the save files are (platform/ini_file.hpp), and holds the
// player's sound settings too (platform/player_sound.hpp).
//
// What the file says; defaults for a missing file and for any key that does not read.
WindowSettings loadWindowSettings(const std::string& path);
// Writes the [window] section and keeps every other section's values; a file with lines that
// cannot be read is kept aside first (window.ini.bad). Through a temporary file renamed over
// the old one, so a crash never leaves half a file. False (with `error`) when it cannot be
// written.
bool saveWindowSettings(const std::string& path, const WindowSettings& settings,
                        std::string& error);

struct WindowSize {
    int width = 0, height = 0;
};
// The largest 2:3 portrait window within 90% of the usable screen area; exactly 640x960 when
// that is within 95% of it and the 90% window would be at most a quarter larger.
WindowSize fitPortraitWindow(int usableWidth, int usableHeight);
// A saved size kept inside the usable screen area (the monitor may have changed), at least
// a quarter of the logical screen.
WindowSize clampWindowSize(WindowSize size, int usableWidth, int usableHeight);

}  // namespace vorlen::platform
