#include "platform/real_text.hpp"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace vorlen::platform {

namespace {

// A decimal of n digits and the exponent of its first: digits "15", exponent 1 is 15.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

double readBack(const Decimal& d) {
    std::string text =
        d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
    return std::strtod(text.c_str(), nullptr);
}

// The correctly rounded decimal of `digits` digits of a positive finite value: printf's %e
// is exact on both C libraries.
Decimal rounded(double value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    Decimal d;
    const char* p = buffer;
    for (; *p != 'e' && *p != '\0'; ++p)
        if (*p != '.') d.digits += *p;
    d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    return d;
}

// The decimal one unit of its last digit above or below, with the same number of digits.
Decimal step(Decimal d, int by) {
    std::string& s = d.digits;
    if (by > 0) {
        int i = static_cast<int>(s.size()) - 1;
        while (i >= 0 && s[static_cast<size_t>(i)] == '9') s[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[static_cast<size_t>(i)];
        }
    } else {
        int i = static_cast<int>(s.size()) - 1;
        while (i >= 0 && s[static_cast<size_t>(i)] == '0') s[static_cast<size_t>(i--)] = '9';
        if (i < 0) return d;  // Never asked: the value is positive.
        --s[static_cast<size_t>(i)];
        if (s[0] == '0') {
            // 1000 - 1 = 0999: one digit fewer at the front, a 9 more at the back.
            s.erase(s.begin());
            s.push_back('9');
            --d.exponent;
        }
    }
    return d;
}

// The fewest digits that read back as the value; among those, the nearest to it. The
// correctly rounded decimal of n digits is the nearest of n digits; when it misses, a
// neighbour can still hit, where the value's interval is lopsided (at a power of two).
Decimal shortest(double value) {
    if (value < 0x1p53 && value == std::floor(value)) {
        // A whole number below 2^53 reads back from its own digits and from no other number
        // of fewer digits, which would lie at least 1 away: its digits less trailing zeros.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        Decimal d{buffer, static_cast<int>(std::strlen(buffer)) - 1};
        while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
        return d;
    }
    for (int n = 1; n < 17; ++n) {
        const Decimal near = rounded(value, n);
        if (readBack(near) == value) return near;
        for (int by : {1, -1}) {
            const Decimal other = step(near, by);
            if (other.digits.size() == static_cast<size_t>(n) && readBack(other) == value)
                return other;
        }
    }
    return rounded(value, 17);
}

}  // namespace

std::string shortestRealText(double value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    // As the library writes them; the game's own callers never pass them.
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const Decimal d = shortest(std::fabs(value));
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;

    // Appended piece by piece: gcc 12's Release build warns falsely on "." + a temporary.
    std::string scientific = sign;
    scientific += d.digits[0];
    if (n > 1) {
        scientific += '.';
        scientific.append(d.digits, 1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    scientific += exponent;

    std::string fixed = sign;
    if (e < 0) {
        fixed += "0.";
        fixed.append(static_cast<size_t>(-e - 1), '0');
        fixed += d.digits;
    } else if (e + 1 >= n) {
        // A whole number: the library writes its exact digits, which have the same length as
        // the shortest digits padded with zeros.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
        fixed += whole;
    } else {
        fixed.append(d.digits, 0, static_cast<size_t>(e + 1));
        fixed += '.';
        fixed.append(d.digits, static_cast<size_t>(e + 1));
    }
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

bool readRealText(const char* first, const char* last, double& value, const char*& stop) {
    stop = first;
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative) ++p;

    auto startsWith = [&](const char* at, std::string_view word) {
        if (last - at < static_cast<long>(word.size())) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if ((at[i] | 0x20) != word[i]) return false;
        return true;
    };
    if (startsWith(p, "inf")) {
        stop = p + (startsWith(p, "infinity") ? 8 : 3);
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    if (startsWith(p, "nan")) {
        stop = p + 3;
        // "nan(" letters, digits and underscores ")"; without the closing bracket the number
        // ends after "nan".
        if (stop < last && *stop == '(') {
            const char* q = stop + 1;
            while (q < last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
            if (q < last && *q == ')') stop = q + 1;
        }
        value = negative ? -std::nan("") : std::nan("");
        return true;
    }

    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const char* q = p;
    bool anyDigit = false, nonZero = false;
    for (; q < last && isDigit(*q); ++q) anyDigit = true, nonZero = nonZero || *q != '0';
    if (q < last && *q == '.') {
        for (++q; q < last && isDigit(*q); ++q) anyDigit = true, nonZero = nonZero || *q != '0';
    }
    if (!anyDigit) return false;
    if (q < last && (*q == 'e' || *q == 'E')) {
        const char* x = q + 1;
        if (x < last && (*x == '+' || *x == '-')) ++x;
        if (x < last && isDigit(*x)) {
            while (x < last && isDigit(*x)) ++x;
            q = x;
        }
    }
    stop = q;
    const double read = std::strtod(std::string(first, q).c_str(), nullptr);
    if (std::isinf(read) || (read == 0 && nonZero)) return false;
    value = read;
    return true;
}

}  // namespace vorlen::platform
