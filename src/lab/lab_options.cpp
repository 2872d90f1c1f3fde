/*
 * Reads the command line from left to right into a LabOptions and expands board lists and ranges
 * into full board names. The family table decides which boards exist, and one strict number reader
 * serves board numbers, seeds and frames. The parsers stop at the first bad item with false and a
 * message in `error`; the output may be partly filled by then, so it is usable only after true.
 */
#include "lab/lab_options.hpp"

#include <algorithm>
#include <charconv>

namespace vorlen::lab {

namespace {

struct BoardFamily {
    const char* prefix;
    int count;
};
// Numbers run from 1 to the count, and the table's order is the order of allBoards(). The message
// in parseBoardList and the text of labUsage spell these counts out again, so a new count has to
// be entered there as well.
constexpr BoardFamily kFamilies[] = {{"Nivel", 89}, {"Competicion", 5}, {"Desafio", 8}};

// The number must fill the whole text: "12x", a leading space and an overflowing value are
// refused. A minus sign is accepted, so callers check the range themselves. `out` can change even
// on false: "12x" leaves 12 in it.
bool parseWhole(const std::string& text, long& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "Nivel12" as the family Nivel and the number 12; false for no board of the game.
bool splitBoard(const std::string& name, std::string& prefix, long& number) {
    for (const BoardFamily& family : kFamilies) {
        const std::string p = family.prefix;
        if (name.rfind(p, 0) != 0) continue;
        // "Nivel90" fails on the count and "Nivel" on the empty number. "Nivel012" passes as 12,
        // and the caller rebuilds the name as "Nivel12".
        if (!parseWhole(name.substr(p.size()), number) || number < 1 || number > family.count)
            return false;
        prefix = p;
        return true;
    }
    return false;
}

// Empty parts are kept, so "1,,2" gives three parts and an empty text gives one; the number and
// board readers then refuse the empty part.
std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(by, start);
        // At the last part `at` is npos, and substr cuts the oversized length down to the end of
        // the text.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

std::vector<std::string> allBoards() {
    std::vector<std::string> out;
    for (const BoardFamily& family : kFamilies)
        for (int i = 1; i <= family.count; ++i) out.push_back(family.prefix + std::to_string(i));
    return out;
}

// Items are added in the order given and duplicates stay: "Nivel3,Nivel1-5" lists Nivel3 twice.
bool parseBoardList(const std::string& text, std::vector<std::string>& out, std::string& error) {
    out.clear();
    for (const std::string& item : split(text, ',')) {
        if (item == "all") {
            for (const std::string& b : allBoards()) out.push_back(b);
            continue;
        }
        // Without a dash this is npos, and the substr below takes the whole item.
        const size_t dash = item.find('-');
        std::string prefix;
        long first = 0;
        if (!splitBoard(item.substr(0, dash), prefix, first)) {
            error = "'" + item + "' is no board; boards are Nivel1-89, Competicion1-5, Desafio1-8";
            return false;
        }
        long last = first;
        if (dash != std::string::npos) {
            std::string end = item.substr(dash + 1);
            std::string endPrefix = prefix;
            // The end of a range is a bare number or a full name. The -1 is needed because a
            // failed read may leave a number behind: for "Nivel1-2x" that is 2, which would pass
            // as a range. As `first` is at least 1, -1 always fails the next test.
            if (!parseWhole(end, last) && !splitBoard(end, endPrefix, last)) last = -1;
            // Refuses a change of family ("Nivel1-Desafio3"), a backward range ("Nivel5-2") and an
            // end past the family's count ("Competicion1-6").
            if (endPrefix != prefix || last < first ||
                !splitBoard(prefix + std::to_string(last), endPrefix, last)) {
                error = "'" + item + "' is no range of boards (e.g. Nivel1-Nivel89 or Competicion1-5)";
                return false;
            }
        }
        for (long i = first; i <= last; ++i) out.push_back(prefix + std::to_string(i));
    }
    return true;
}

// A repeated option replaces its earlier value. --help does not end the reading, so a bad argument
// after it still gives false.
bool parseLabOptions(const std::vector<std::string>& args, LabOptions& out, std::string& error) {
    out = LabOptions{};
    out.boards = allBoards();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            out.showHelp = true;
            continue;
        }
        if (a == "--check") {
            out.check = true;
            continue;
        }
        // An option with a value has to be listed here and given a branch below, since the last
        // branch takes whatever is left as the asset folder.
        const bool takesValue = a == "--player" || a == "--seeds" || a == "--boards" ||
                                a == "--frames" || a == "--markdown" || a == "--assets";
        if (!takesValue) {
            error = "unknown option '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--player") {
            if (v != "greedy" && v != "better") {
                error = "--player is greedy or better, not '" + v + "'";
                return false;
            }
            out.player = v;
        } else if (a == "--seeds") {
            // The given seeds replace the default 1, 2, 3 instead of adding to them.
            out.seeds.clear();
            for (const std::string& s : split(v, ',')) {
                long seed = 0;
                // The sign is tested before the cast, which would turn -1 into a huge unsigned
                // seed.
                if (!parseWhole(s, seed) || seed < 0) {
                    error = "--seeds takes whole numbers, comma-separated, not '" + v + "'";
                    return false;
                }
                out.seeds.push_back(static_cast<std::uint64_t>(seed));
            }
        } else if (a == "--boards") {
            if (!parseBoardList(v, out.boards, error)) return false;
        } else if (a == "--frames") {
            if (!parseWhole(v, out.frames) || out.frames < 1) {
                error = "--frames takes a whole number above 0, not '" + v + "'";
                return false;
            }
        } else if (a == "--markdown") {
            out.markdown = v;
        } else {
            out.assetDir = v;
        }
    }
    return true;
}

// The frame limit named here repeats the default in LabOptions; the two have to change together.
std::string labUsage() {
    return "usage: vorlen-lab [--player greedy|better] [--seeds 1,2,3]\n"
           "                  [--boards Nivel1-Nivel89,Competicion1-5,Desafio1-8|all]\n"
           "                  [--frames N] [--markdown FILE] [--assets DIR] [--check]\n"
           "Plays each board headless once per seed and prints, per board: the stars on each\n"
           "seed, the median score as a share of the target, the median frames played, the\n"
           "matches that stalled and those that hit the frame limit (default 20000).\n"
           "--check exits with 3 when a board with a target gives no star on any seed or a\n"
           "match stalls.\n";
}

}  // namespace vorlen::lab
