/*
 * Turns a posted match's JSON into a MatchPost, or gives one reason why it cannot, and compares a
 * posted hand-off with the dealt one. Parsing checks the fields one after another and stops at the
 * first that fails, so the reason names a single fault and the output may be partly filled. The
 * input script is parsed last, after its size in bytes has been bounded, and its events are
 * counted only then. The comparison is a separate step for the caller, since parsing knows nothing
 * of the ticket's values.
 */
#include "server/match_post.hpp"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/numbers.hpp"

namespace vorlen::server {

namespace {

using nlohmann::json;

// The hand-off keys a board writes to PARTIDA; no other key may come with a post.
bool isHandoffKey(const std::string& key) {
    static const char* const kKeys[] = {"objetivoPuntos", "numTipo",    "mision1",
                                        "cantMision1",    "mision2",    "cantMision2",
                                        "mision3",        "cantMision3"};
    for (const char* k : kKeys)
        if (key == k) return true;
    return false;
}

// A whole number a double holds exactly, as the game's values are.
bool isWhole(const json& v, double low, double high) {
    // A bool or a quoted number is no JSON number and fails here, while 3.0 passes and 3.5 does
    // not. The callers' bounds of 1e15 lie below 2^53, where a double still holds each whole
    // number.
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && d >= low && d <= high && std::floor(d) == d;
}

// Returns false so that a check can set its reason and leave in one statement.
bool fail(std::string& reason, std::string text) {
    reason = std::move(text);
    return false;
}

}  // namespace

bool parseMatchPost(const json& body, const PostLimits& limits, MatchPost& out,
                    std::string& reason) {
    // Clears what an earlier use left, so that fields the post omits hold their defaults.
    out = MatchPost{};
    if (!body.is_object()) return fail(reason, "the match is not a JSON object");
    auto text = [&](const char* name, size_t maxBytes, std::string& into) {
        const auto it = body.find(name);
        if (it == body.end() || !it->is_string())
            return fail(reason, std::string("the match has no text \"") + name + "\"");
        // Measures the string in place, before it is copied. The bound counts bytes, not
        // characters, and a text of exactly `maxBytes` passes.
        if (it->get_ref<const std::string&>().size() > maxBytes)
            return fail(reason, std::string("\"") + name + "\" is too long");
        into = it->get<std::string>();
        return true;
    };
    if (!text("version", 32, out.version) || !text("ticket", 64, out.ticket) ||
        !text("input", limits.maxInputBytes, out.inputText))
        return false;
    // `text` treats a missing field as a failure, so the optional board is looked for first.
    if (body.contains("board") && !text("board", 32, out.board)) return false;
    if (const auto lang = body.find("lang"); lang != body.end()) {
        if (!lang->is_string() || (*lang != "es" && *lang != "en"))
            return fail(reason, "\"lang\" is \"es\" or \"en\"");
        out.lang = lang->get<std::string>();
    }
    if (const auto seed = body.find("seed"); seed != body.end()) {
        // Takes only an integer written without sign or fraction: -1 and 5.0 are refused. Read as
        // 64 bits, not through a double, which would round seeds above 2^53.
        if (!seed->is_number_unsigned()) return fail(reason, "\"seed\" is a whole number from 0");
        out.seed = seed->get<std::uint64_t>();
        // Tells a posted seed of 0 from no seed at all.
        out.seedGiven = true;
    }
    const auto score = body.find("score");
    if (score == body.end() || !isWhole(*score, 0, 1e15))
        return fail(reason, "\"score\" is a whole number from 0");
    out.score = score->get<double>();
    if (const auto booster = body.find("booster"); booster != body.end()) {
        if (!isWhole(*booster, 0, 5)) return fail(reason, "\"booster\" is 0 to 5");
        out.booster = booster->get<int>();
    }
    if (const auto handoff = body.find("handoff"); handoff != body.end()) {
        if (!handoff->is_object()) return fail(reason, "\"handoff\" is an object");
        // Set for an empty object too, which is not the same as no hand-off.
        out.handoffGiven = true;
        for (const auto& [key, value] : handoff->items()) {
            if (!isHandoffKey(key)) return fail(reason, "\"" + key + "\" is no hand-off value");
            if (!isWhole(value, -1e15, 1e15))
                return fail(reason, "the hand-off value " + key + " is no whole number");
            out.handoff[key] = value.get<double>();
        }
    }

    std::string error;
    if (!platform::parseInputScript(out.inputText, "input", out.input, error))
        return fail(reason, error);
    // Exactly `maxEvents` events are still accepted.
    if (out.input.size() > limits.maxEvents) return fail(reason, "the input has too many events");
    // The parser puts the events in the order of their frames.
    if (!out.input.empty() && out.input.back().frame > limits.maxFrames) return fail(reason, "the input is longer than a match may be");
    return true;
}

std::string handoffDifference(const std::map<std::string, double>& posted,
                              const std::map<std::string, double>& dealt) {
    // This pass finds posted keys that were not dealt and values that differ. It cannot see a
    // dealt key the post left out: with two keys dealt and one posted correctly it finds nothing,
    // and the second pass names the other.
    for (const auto& [key, value] : posted) {
        const auto it = dealt.find(key);
        if (it == dealt.end()) return "the board's hand-off has no value " + key;
        if (!platform::approxEqual(it->second, value))
            return "the hand-off value " + key + " is not the ticket's " +
                   platform::formatRealExact(it->second);
    }
    for (const auto& [key, value] : dealt)
        if (posted.find(key) == posted.end()) return "the hand-off lacks the value " + key;
    return {};
}

}  // namespace vorlen::server
