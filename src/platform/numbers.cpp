#include "platform/numbers.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <limits>

namespace vorlen::platform {

int nearestInt(double value) {
    constexpr double kLowest = std::numeric_limits<int>::min();
    constexpr double kHighest = std::numeric_limits<int>::max();
    if (std::isnan(value)) return 0;
    if (value <= kLowest) return std::numeric_limits<int>::min();
    if (value >= kHighest) return std::numeric_limits<int>::max();
    return static_cast<int>(std::lround(value));
}

std::string formatNumber(double value) {
    if (!std::isfinite(value)) return value != value ? "nan" : (value > 0 ? "inf" : "-inf");
    const double rounded = std::round(value);
    if (approxEqual(value, rounded)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.0f", rounded == 0.0 ? 0.0 : rounded);
        return buffer;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string formatRealExact(double value) {
    if (!std::isfinite(value)) return value != value ? "nan" : (value > 0 ? "inf" : "-inf");
    char buffer[64];
#if defined(__EMSCRIPTEN__)
    // emscripten's C++ library has no floating-point to_chars: the fewest digits that read
    // back, written fixed or scientific, whichever is shorter (fixed on a tie), as to_chars.
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    const std::string scientific = buffer;
    const auto e = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string mantissa;
    for (char c : scientific.substr(0, e))
        if (c >= '0' && c <= '9') mantissa += c;
    std::string fixed = value < 0 ? "-" : "";
    if (exponent >= 0) {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (mantissa.size() <= whole) {
            fixed += mantissa + std::string(whole - mantissa.size(), '0');
        } else {
            fixed += mantissa.substr(0, whole) + "." + mantissa.substr(whole);
        }
    } else {
        fixed += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    }
    return fixed.size() <= scientific.size() ? fixed : scientific;
#else
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#endif
}

bool parseReal(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
    if (begin < end && *begin == '+') ++begin;
    if (begin == end) return false;
    double value = 0;
#if defined(__EMSCRIPTEN__)
    const std::string copy(begin, end);
    char* stop = nullptr;
    value = std::strtod(copy.c_str(), &stop);
    if (copy.empty() || stop != copy.c_str() + copy.size() || copy.find_first_of("xXpP") != std::string::npos)
        return false;
#else
    auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end) return false;
#endif
    // "nan" and "inf" are no amount, position or record of the game.
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace vorlen::platform
