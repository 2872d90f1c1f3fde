/*
 * Builds the usage text and turns the command line into an Options value. parseOptions goes
 * through the arguments once, from left to right, and stops at the first one it cannot accept,
 * leaving a message in `error`. Numbers and FRAME:FILE pairs go through two small parsers that
 * report only success, so the message is worded where the option's name is known. Nothing is
 * opened or started here: paths, scene names and addresses are stored as given.
 */
#include "platform/options.hpp"

#include <limits>

namespace vorlen::platform {

namespace {

bool parseCount(const std::string& text, long long& out) {
    // Twelve digits reach at most 999999999999, so the sum below cannot overflow a long long. The
    // limit counts characters, so leading zeros use it up too.
    if (text.empty() || text.size() > 12) return false;
    long long value = 0;
    for (char c : text) {
        // Signs, spaces and points are refused, so a count cannot be negative.
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

bool parseFrameFile(const std::string& text, Options::FrameFile& out) {
    // The first colon splits the text, so the path may hold more of them: "120:a:b.json" gives
    // frame 120 and path "a:b.json". An empty path is refused here, an empty frame by parseCount.
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon + 1 >= text.size()) return false;
    long long frame = 0;
    // parseCount allows more than a 32-bit long holds, so the range is checked before the cast.
    if (!parseCount(text.substr(0, colon), frame) || frame > std::numeric_limits<long>::max())
        return false;
    out.frame = static_cast<long>(frame);
    out.path = text.substr(colon + 1);
    return true;
}

}  // namespace

// The list follows what the program can do: `window` brings in the options of a windowed run,
// `pictures` the screenshots. parseOptions does not look at the program, so an option left out of
// this text is still accepted there.
std::string usageText(const Program& program) {
    std::string text = "usage: " + program.name + " [options]\n";
    if (program.window)
        text += "  --headless            run without a window or sound, as fast as possible\n";
    else
        text += "  --headless            accepted; " + program.name +
                " always runs without a window or sound\n";
    text +=
        "  --scene NAME          start in this scene (default Inicio)\n"
        "  --play NAME           start a board as its pop-up would (Nivel9, Competicion2)\n"
        "  --frames N            run N frames, then exit\n"
        "  --seed N              fix the random seed (the whole run is reproducible)\n"
        "  --lang es|en          the game's language instead of the system's\n"
        "  --data-dir DIR        keep the save files in DIR\n"
        "  --assets DIR          take the game's assets from DIR\n"
        "  --services URL        the score server (instead of the config's SERVICES_URL)\n"
        "  --input FILE          replay a timed input script\n";
    if (program.window)
        text +=
            "  --record FILE         write this session's input as a script (window only)\n"
            "  --renderer software|gpu  draw the window this way instead of the one chosen by\n"
            "                        what the machine has\n"
            "  --stats FILE          write the time of every frame of a windowed run\n";
    text += "  --dump F:FILE         write the state at the end of frame F as JSON (- = stdout)\n";
    if (program.pictures) text += "  --screenshot F:FILE   write the picture of frame F as PNG\n";
    text +=
        "  --debug               write the game's diagnostic lines to stderr\n"
        "  --version, --help\n";
    return text;
}

// Options read before a failure stay set in `out`, so after false it should not be used as a
// whole. Given twice, an option with a single value keeps the later one, while dumps and
// screenshots add up.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves `i` onto it, so that the loop does not
        // read the value as an option of its own. The next argument is taken whatever it looks
        // like, even with leading dashes.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        // Holds values that must be checked first; a refused one never reaches `out`.
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--debug") {
            out.debug = true;
        } else if (a == "--help" || a == "-h") {
            // Only noted, not acted on: the arguments after it are still read, and a bad one still
            // makes the call fail.
            out.showHelp = true;
        } else if (a == "--version") {
            out.showVersion = true;
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--play") {
            if (!value(out.play)) return false;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) return false;
            // A long is 32 bits in the browser's build: a count it cannot hold is refused
            // there rather than cut.
            if (!parseCount(v, n) || n > std::numeric_limits<long>::max()) {
                error = "--frames needs a whole number, found '" + v + "'";
                return false;
            }
            out.frames = static_cast<long>(n);
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v)) return false;
            if (!parseCount(v, n)) {
                error = "--seed needs a whole number, found '" + v + "'";
                return false;
            }
            // The count has no sign and at most twelve digits, so the cast keeps its value.
            // seedGiven is what tells a chosen seed of 0 from no seed at all.
            out.seed = static_cast<unsigned long long>(n);
            out.seedGiven = true;
        } else if (a == "--lang") {
            if (!value(v)) return false;
            // Only the two exact codes pass; a full locale such as "es_ES" is refused.
            if (v != "es" && v != "en") {
                error = "--lang must be es or en, found '" + v + "'";
                return false;
            }
            out.lang = v;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--assets") {
            if (!value(out.assetDir)) return false;
        } else if (a == "--services") {
            if (!value(out.servicesUrl)) return false;
        } else if (a == "--input") {
            if (!value(out.inputScript)) return false;
        } else if (a == "--record") {
            if (!value(out.record)) return false;
        } else if (a == "--stats") {
            if (!value(out.statsFile)) return false;
        } else if (a == "--renderer") {
            if (!value(v)) return false;
            if (v == "software") {
                out.renderer = RendererRequest::Software;
            } else if (v == "gpu") {
                out.renderer = RendererRequest::Gpu;
            } else {
                error = "--renderer must be software or gpu, found '" + v + "'";
                return false;
            }
        } else if (a == "--dump" || a == "--screenshot") {
            // Both options take the same FRAME:FILE form and differ only in the list the result
            // joins, in command-line order.
            Options::FrameFile f;
            if (!value(v)) return false;
            if (!parseFrameFile(v, f)) {
                error = a + " needs FRAME:FILE, found '" + v + "'";
                return false;
            }
            (a == "--dump" ? out.dumps : out.screenshots).push_back(f);
        } else {
            // Words without dashes end up here as well, since the program takes no bare arguments.
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace vorlen::platform
