/*
 * Turns reals into ints and into text, and text back into reals. The int conversions and
 * formatNumber lose detail on purpose, while formatRealExact and parseReal form a round trip for
 * finite values. NaN and the infinities are dealt with before a cast or a digit is produced, and
 * parseReal refuses them.
 */
#include "platform/numbers.hpp"

#include "platform/real_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vorlen::platform {

int nearestInt(double value) {
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    if (std::isnan(value)) return 0;
    // The ends are cut off before lround, whose result is a long and may be no wider than an int.
    // Just inside the range, 2147483646.7 still rounds to 2147483647, which fits.
    if (value <= kLowest) return std::numeric_limits<int>::min();
    if (value >= kHighest) return std::numeric_limits<int>::max();
    return static_cast<int>(std::lround(value));
}

int wholeInt(double value) {
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    if (std::isnan(value)) return 0;
    if (value <= kLowest) return std::numeric_limits<int>::min();
    if (value >= kHighest) return std::numeric_limits<int>::max();
    // The cast drops the fraction, so 2.7 gives 2 and -2.7 gives -2.
    return static_cast<int>(value);
}

std::string formatNumber(double value) {
    if (!std::isfinite(value)) return value != value ? "nan" : (value > 0 ? "inf" : "-inf");
    const double rounded = std::round(value);
    if (approxEqual(value, rounded)) {
        char buffer[64];
        // A value such as -0.000001 rounds to negative zero, which would print as "-0"; the
        // comparison replaces it with plain 0.
        std::snprintf(buffer, sizeof buffer, "%.0f", rounded == 0.0 ? 0.0 : rounded);
        return buffer;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    // 2.5 is printed as "2.50" and cut to "2.5"; 1.001 is printed as "1.00", cut to "1." and loses
    // its point here.
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string formatRealExact(double value) {
    if (!std::isfinite(value)) return value != value ? "nan" : (value > 0 ? "inf" : "-inf");
#if defined(__cpp_lib_to_chars)
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length comes from result.ptr.
    return std::string(buffer, result.ptr);
#else
    return shortestRealText(value);
#endif
}

bool parseReal(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
    // from_chars takes a leading minus but not a plus, so the plus is stepped over first.
    if (begin < end && *begin == '+') ++begin;
    if (begin == end) return false;
    double value = 0;
#if defined(__cpp_lib_to_chars)
    auto result = std::from_chars(begin, end, value);
    // Parsing stops at the first character that does not fit, so "12x" is caught by comparing the
    // stop with the end.
    if (result.ec != std::errc() || result.ptr != end) return false;
#else
    const char* stop = begin;
    if (!readRealText(begin, end, value, stop) || stop != end) return false;
#endif
    // "nan" and "inf" are no amount, position or record of the game.
    if (!std::isfinite(value)) return false;
    // Written only on success: after a false return the caller's value is unchanged.
    out = value;
    return true;
}

}  // namespace vorlen::platform
