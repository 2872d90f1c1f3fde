/*
 * Turns a text script of frame-stamped lines into a list of input events sorted by frame, and
 * turns single events back into script lines. A file's bytes are first gathered whole, with limits
 * on size and, for pipes and devices, on time; only then are they parsed, so a read problem is
 * reported before any line is looked at. Parsing splits each line into words, checks them, and
 * expands the short forms into a press and a release one frame later. The writing side emits only
 * the basic events, with numbers and typed bytes in forms the parser reads back. No state is kept
 * between calls.
 */
#include "platform/input.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/numbers.hpp"

namespace vorlen::platform {

const char* keyName(Key key) {
    switch (key) {
        case Key::Back: return "back";
        case Key::Left: return "left";
        case Key::Right: return "right";
        case Key::Space: return "space";
    }
    // Reached only by a value outside the enumeration; callers still get a printable name.
    return "back";
}

// Inverts keyName by trying its result for each listed key, so a new key must be added to this
// list as well as to the switch. The match is exact and case-sensitive.
std::optional<Key> keyFromName(const std::string& name) {
    for (Key k : {Key::Back, Key::Left, Key::Right, Key::Space})
        if (name == keyName(k)) return k;
    return std::nullopt;
}

namespace {

// Accepts plain digits only: no sign, point or blanks. `out` is left untouched on failure.
bool parseWhole(const std::string& text, long& out) {
    if (text.empty()) return false;
    size_t i = 0;
    long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        // Tested before the multiplication so that it cannot overflow even a 32-bit long:
        // 100000000 may still take one more digit, which makes 1000000009 the largest number
        // accepted.
        if (value > 100000000) return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

// The typed text of a script line: %XX stands for a byte.
bool decodeTyped(const std::string& word, std::string& out) {
    out.clear();
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        // Both hex digits must lie inside the word: "%41" passes with i = 0 and size 3, while "%4"
        // is refused.
        if (i + 2 >= word.size()) return false;
        auto digit = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        };
        const int hi = digit(word[i + 1]), lo = digit(word[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        // Steps over the two digits; the loop's own increment passes the '%'.
        i += 2;
    }
    return !out.empty();
}

// "nan", "inf" or a number past the range of a real: a number, but none on the screen.
bool isNonFiniteNumber(const std::string& text) {
    // strtod gives infinity for a number too large, such as "1e999", and also reads "nan" and
    // "inf". Requiring `end` to reach the end of the text keeps words that merely begin that way
    // out.
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && !std::isfinite(value);
}

std::string encodeTyped(const std::string& text) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Taken as unsigned so that bytes from 0x80 up compare and shift as positive numbers; a
        // signed char would index kDigits below zero. The byte 0xC3 becomes "%C3".
        const auto b = static_cast<unsigned char>(ch);
        if (b > ' ' && b < 0x7f && ch != '%' && ch != '#') {
            out += ch;
        } else {
            out += '%';
            out += kDigits[b >> 4];
            out += kDigits[b & 15];
        }
    }
    return out;
}

}  // namespace

// `out` is replaced only after every line has passed, so a failed parse leaves the caller's list
// as it was.
bool parseInputScript(const std::string& text, const std::string& fileName,
                      std::vector<InputEvent>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    std::vector<InputEvent> events;
    auto fail = [&](const std::string& message) {
        error = fileName + ":" + std::to_string(lineNumber) + ": " + message;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // The comment is cut before the words are split, even inside typed text, which is why
        // encodeTyped writes '#' as %23.
        const auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        long frame = 0;
        if (!parseWhole(w[0], frame) || frame < 1)
            return fail("expected a frame number of 1 or more, found '" + w[0] + "'");
        if (w.size() < 2) return fail("expected an event after the frame number");
        const std::string& verb = w[1];
        InputEvent e;
        e.frame = frame;
        // Reads X and Y from the words at `at` and `at + 1` into the event. Both edges of the
        // screen are accepted, so 640 and 960 are valid positions.
        auto coordinates = [&](size_t at) {
            double cx = 0, cy = 0;
            // Looked at before the general check so that "nan" or "1e999" gets its own message
            // rather than the one for a missing or malformed number.
            for (size_t i = at; i < at + 2 && i < w.size(); ++i)
                if (isNonFiniteNumber(w[i]))
                    return fail("'" + verb + "' needs X and Y: " + w[i] + " is not a finite number");
            if (w.size() < at + 2 || !parseReal(w[at], cx) || !parseReal(w[at + 1], cy))
                return fail("'" + verb + "' needs X and Y");
            if (cx < 0 || cx > 640 || cy < 0 || cy > 960)
                return fail("position " + w[at] + " " + w[at + 1] + " is off the 640 x 960 screen");
            e.x = cx;
            e.y = cy;
            return true;
        };
        // The touch number is optional and must be the last word. When absent, the event keeps
        // touch 0.
        auto touch = [&](size_t at) {
            if (w.size() <= at) return true;
            if (w.size() > at + 1) return fail("too many words for '" + verb + "'");
            if (w[at] != "0" && w[at] != "1") return fail("touch must be 0 or 1, found '" + w[at] + "'");
            e.touch = w[at] == "1" ? 1 : 0;
            return true;
        };
        if (verb == "tap") {
            if (!coordinates(2)) return false;
            if (w.size() > 4) return fail("too many words for 'tap'");
            e.kind = InputEvent::Down;
            events.push_back(e);
            // The release copies the position and touch of the press. "5 tap 100 200" gives a Down
            // in frame 5 and an Up in frame 6, both at 100, 200.
            InputEvent up = e;
            up.kind = InputEvent::Up;
            up.frame = frame + 1;
            events.push_back(up);
        } else if (verb == "down" || verb == "move") {
            if (!coordinates(2) || !touch(4)) return false;
            e.kind = verb == "down" ? InputEvent::Down : InputEvent::Move;
            events.push_back(e);
        } else if (verb == "up") {
            if (!touch(2)) return false;
            e.kind = InputEvent::Up;
            events.push_back(e);
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            if (w.size() != 3) return fail("'" + verb + "' needs one key: back, left, right or space");
            auto key = keyFromName(w[2]);
            if (!key) return fail("unknown key '" + w[2] + "' (back, left, right, space)");
            e.key = *key;
            e.kind = verb == "keyup" ? InputEvent::KeyUp : InputEvent::KeyDown;
            events.push_back(e);
            if (verb == "key") {
                InputEvent release = e;
                release.kind = InputEvent::KeyUp;
                release.frame = frame + 1;
                events.push_back(release);
            }
        } else if (verb == "text") {
            if (w.size() != 3 || !decodeTyped(w[2], e.text))
                return fail("'text' needs one word of typed text, with %XX for a byte");
            e.kind = InputEvent::Text;
            events.push_back(e);
        } else {
            return fail("unknown event '" + verb +
                        "' (tap, down, move, up, key, keydown, keyup, text)");
        }
    }
    // Events of one frame keep the order of the script; frames may be listed in any order.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    // Sorting had to come first because a release made for frame F + 1 may stand ahead of later
    // script lines that belong to frame F.
    out = std::move(events);
    return true;
}

bool loadInputScript(const std::string& path, std::vector<InputEvent>& out, std::string& error,
                     std::chrono::milliseconds wait) {
    // The overload with an error code does not throw; a path that does not exist simply counts as
    // no folder and fails at the open below.
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        error = path + ": is a folder, not an input script";
        return false;
    }
    // Opened without waiting: opening a pipe that no program writes to would wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (fd >= 0) ::close(fd);
        error = path + ": cannot read the input script";
        return false;
    }
    const bool plainFile = S_ISREG(info.st_mode);
    // One deadline covers the whole read. The time left is worked out again on each pass, so a
    // writer that sends a few bytes now and then cannot extend it.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Read in pieces up to the bound, so that a device or pipe that never ends (/dev/zero, a
    // FIFO fed without end) stops with a message rather than filling the memory. What is no
    // plain file is read only once it has something to give, or has ended, and only until the
    // deadline.
    std::string text;
    char buffer[1 << 16];
    std::string problem;
    for (;;) {
        if (!plainFile) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd ready{fd, POLLIN, 0};
            const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
            // A signal only interrupted the wait; the next pass polls again with the time still
            // left.
            if (polled < 0 && errno == EINTR) continue;
            // Zero means either that poll timed out or that less than a millisecond was left and
            // poll was not called.
            if (polled == 0) {
                problem = path + ": the script did not end within " +
                          formatNumber(static_cast<double>(wait.count()) / 1000) +
                          " s (a pipe with no writer, or one that stopped writing); not an input script";
                break;
            }
            if (polled < 0) {
                problem = path + ": cannot read the input script";
                break;
            }
        }
        // poll also wakes when the writing end is closed, and read then returns 0, which ends the
        // loop normally.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            // With a non-blocking descriptor EAGAIN means nothing is there yet, so control goes
            // back to the poll instead of failing.
            if (errno == EINTR || errno == EAGAIN) continue;
            problem = path + ": cannot read the input script";
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        // Checked after each piece, so the text passes the bound by at most one buffer (64 KiB)
        // before reading stops.
        if (text.size() > kMaxInputScriptBytes) {
            problem = path + ": longer than " + std::to_string(kMaxInputScriptBytes >> 20) +
                      " MB; not an input script";
            break;
        }
    }
    ::close(fd);
    // Failures inside the loop only set `problem` and break, so that the descriptor is closed in
    // one place on every way out.
    if (!problem.empty()) {
        error = problem;
        return false;
    }
    return parseInputScript(text, path, out, error);
}

// Gives one line without a line break. For example, a Down in frame 12 at 320, 480.5 with touch 1
// becomes "12 down 320 480.5 1". Coordinates use the exact form, so a replay gets the same
// doubles.
std::string formatInputEvent(const InputEvent& e) {
    std::string line = std::to_string(e.frame) + " ";
    auto touchSuffix = [&] {
        // Touch 0 is left out because the parser assumes it when the word is missing.
        return e.touch != 0 ? std::string(" ").append(std::to_string(e.touch)) : std::string();
    };
    switch (e.kind) {
        case InputEvent::Down:
            return line + "down " + formatRealExact(e.x) + " " + formatRealExact(e.y) + touchSuffix();
        case InputEvent::Move:
            return line + "move " + formatRealExact(e.x) + " " + formatRealExact(e.y) + touchSuffix();
        // The format has no position for a release, so x and y read back as 0.
        case InputEvent::Up: return line + "up" + touchSuffix();
        case InputEvent::KeyDown: return line + "keydown " + keyName(e.key);
        case InputEvent::KeyUp: return line + "keyup " + keyName(e.key);
        case InputEvent::Text: return line + "text " + encodeTyped(e.text);
    }
    return line;
}

}  // namespace vorlen::platform
