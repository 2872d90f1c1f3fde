#pragma once
// Input as frame-stamped events: every touch and key reaches the game stamped with the frame it
// belongs to, so a session replays exactly. The script format, one event per line:
//   F tap X Y           touch 0 down in frame F, up in F + 1
//   F down X Y [T]      touch T (0 or 1) goes down
//   F move X Y [T]
//   F up [T]
//   F key back|left|right|space    pressed in F, released in F + 1
//   F keydown K / F keyup K
//   F text TEXT         text typed on a keyboard, UTF-8; bytes outside ! to ~, and '%' and
//                       '#', written %XX (a space %20; %08 is the key that deletes)
// Coordinates are logical screen pixels (640 x 960); '#' starts a comment.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/object.hpp"

namespace vorlen::platform {

inline constexpr int kTouchCount = 2;

struct InputEvent {
    enum Kind { Down, Move, Up, KeyDown, KeyUp, Text };
    long frame = 0;
    Kind kind = Down;
    double x = 0, y = 0;  // logical screen pixels
    int touch = 0;
    Key key = Key::Back;
    // What a keyboard typed (Text): UTF-8 as the keyboard gave it, unchecked. The key that
    // deletes types "\b" and Enter "\r", beside the keys they are to the game.
    std::string text{};
};

inline constexpr char kTypedDelete = '\b', kTypedEnter = '\r';

struct TouchState {
    bool held = false;
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    double screenX = 0, screenY = 0;  // raw logical screen position
    double x = 0, y = 0;              // scene position, through the camera
};

const char* keyName(Key key);
std::optional<Key> keyFromName(const std::string& name);

// Parses a script. On a bad line: false, and `error` reads "FILE:LINE: message".
bool parseInputScript(const std::string& text, const std::string& fileName,
                      std::vector<InputEvent>& out, std::string& error);
// The longest script read: hours of recorded play take a few megabytes.
inline constexpr std::size_t kMaxInputScriptBytes = std::size_t{64} << 20;
// The longest a script that is no plain file (a pipe, standard input, a device) may take to
// come whole. A program that writes a script into a pipe writes it at once; a pipe that no
// program writes to, or whose writer stays open and idle, would otherwise hold the game before
// its first frame for ever.
inline constexpr std::chrono::milliseconds kInputScriptWait{10000};
// Reads and parses a script file; a folder, an unreadable file, one past the bound, or a pipe
// or device whose end does not come within `wait` is an error naming the file.
bool loadInputScript(const std::string& path, std::vector<InputEvent>& out, std::string& error,
                     std::chrono::milliseconds wait = kInputScriptWait);

// Writes events in the script format (recorded sessions).
std::string formatInputEvent(const InputEvent& event);

}  // namespace vorlen::platform
