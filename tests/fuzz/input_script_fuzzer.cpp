// The input-script parser: any bytes give a script or a FILE:LINE message, never a crash; a
// script it accepts holds only events on the screen, in frame order, and written out again
// it reads back as the same events.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input.hpp"

namespace {

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "input script property broken: %s\n", what);
    std::abort();
}

// What a line of the script says: a release has no position, a key no touch, typed text only
// its bytes.
bool same(const vorlen::platform::InputEvent& a, const vorlen::platform::InputEvent& b) {
    using vorlen::platform::InputEvent;
    if (a.frame != b.frame || a.kind != b.kind) return false;
    if (a.kind == InputEvent::KeyDown || a.kind == InputEvent::KeyUp) return a.key == b.key;
    if (a.kind == InputEvent::Up) return a.touch == b.touch;
    if (a.kind == InputEvent::Text) return a.text == b.text;
    return a.x == b.x && a.y == b.y && a.touch == b.touch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlen::platform;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<InputEvent> events;
    std::string error;
    if (!parseInputScript(text, "fuzz.txt", events, error)) {
        require(error.rfind("fuzz.txt:", 0) == 0, "a refusal does not name the file and line");
        return 0;
    }
    std::string written;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        require(e.frame >= 1, "an event before frame 1");
        require(i == 0 || events[i - 1].frame <= e.frame, "events out of frame order");
        if (e.kind == InputEvent::Down || e.kind == InputEvent::Move)
            require(e.x >= 0 && e.x <= 640 && e.y >= 0 && e.y <= 960, "a touch off the screen");
        written += formatInputEvent(e) + "\n";
    }
    std::vector<InputEvent> again;
    require(parseInputScript(written, "again.txt", again, error), "a written script is refused");
    require(again.size() == events.size(), "a written script has other events");
    for (std::size_t i = 0; i < events.size(); ++i)
        require(same(again[i], events[i]), "a written event reads back differently");
    return 0;
}
