// The shortest text of a real and its reading back, as the browser build does them without
// the library's floating-point to_chars / from_chars: the same characters and values as the
// library's on the desktop, over a large fixed set of doubles.

#include "platform/real_text.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/real_bits.hpp"

using vorlen::platform::readRealText;
using vorlen::platform::realBits;
using vorlen::platform::shortestRealText;

namespace {

// Random bit patterns, whole numbers, the game's positions and steps, powers of two and ten
// with their neighbours, the extremes and the famous sums.
std::vector<double> sampleReals() {
    std::vector<double> values;
    // The seed is fixed, so every run checks the same values and a failure can be repeated.
    std::mt19937_64 bits(20261224);
    for (int i = 0; i < 60000; ++i) {
        const std::uint64_t b = bits();
        double v;
        // Copying the bytes turns any 64-bit pattern into a double, which reaches all exponents
        // evenly, subnormals included. Patterns that are NaN or infinite are dropped, so slightly
        // fewer than 60000 values come from this loop.
        std::memcpy(&v, &b, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    for (long i = -3000; i <= 3000; ++i) {
        values.push_back(static_cast<double>(i));
        // Dividing by 100 and multiplying by 0.1 round differently: 3 * 0.1 is
        // 0.30000000000000004, while 30 / 100.0 is 0.3. Both short and 17-digit texts therefore
        // turn up among ordinary sizes.
        values.push_back(i / 100.0);
        values.push_back(i * 0.1);
        values.push_back(i / 64.0 + 0.5);
        values.push_back(i * 64 + 123.45);
    }
    for (int e = -1074; e < 1024; ++e) {
        // At a power of two the gap to the double below is usually half the gap to the one above,
        // so the range of texts that read back as v is lopsided. The range starts at the smallest
        // subnormal, 2 to the -1074, whose lower neighbour is zero.
        const double v = std::ldexp(1.0, e);
        values.insert(values.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, 1e308)});
    }
    for (int e = -325; e < 309; ++e) {
        // 1e-325 is too small for a double and reads as zero, so the first round adds zeros and
        // the smallest subnormal. At e = 308 the triple overflows, which puts one infinity in the
        // set.
        const double v = std::strtod(("1e" + std::to_string(e)).c_str(), nullptr);
        values.insert(values.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, 1e308), 3 * v});
    }
    // The sequence runs 1, 4, 13, 40, 121 and so on. Beyond 2 to the 53 the conversion to double
    // has to round. With k below 2 to the 62, k * 3 + 1 still fits in 64 bits, so the loop cannot
    // wrap around.
    for (std::uint64_t k = 1; k < (1ull << 62); k = k * 3 + 1)
        values.push_back(static_cast<double>(k));
    values.insert(values.end(), {0.0, -0.0, 0.1 + 0.2, 1.0 / 3, 2.0 / 3, 5e-324, -5e-324,
                                 2.2250738585072014e-308, 1.7976931348623157e308, 1e21, 1e22,
                                 123456789012345678.0, 9007199254740993.0, 0.3, 1e-7, 1e-5});
    return values;
}

}  // namespace

TEST(RealText, ShortestTextIsTheLibrarys) {
    for (double v : sampleReals()) {
        char buffer[64];
        // to_chars writes no terminating zero, so the string is cut at result.ptr. Called without
        // a format it picks the shorter of plain and scientific notation, and that choice has to
        // match as well as the digits.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
        ASSERT_EQ(shortestRealText(v), std::string(buffer, result.ptr)) << std::hexfloat << v;
    }
}

TEST(RealText, ShortestTextReadsBackAsTheSameDouble) {
    for (double v : sampleReals()) {
        const std::string text = shortestRealText(v);
        double back = 0;
        const char* stop = nullptr;
        ASSERT_TRUE(readRealText(text.data(), text.data() + text.size(), back, stop)) << text;
        // Reading must use up the whole text; a reader that stopped early could still return a
        // close value.
        EXPECT_EQ(stop, text.data() + text.size()) << text;
        // Bits are compared because 0.0 == -0.0 holds for doubles, and a lost minus sign would go
        // unnoticed.
        EXPECT_EQ(realBits(back), realBits(v)) << text;
    }
}

TEST(RealText, ShortestTextExamples) {
    struct Case {
        double value;
        const char* text;
    };
    // The shorter notation wins and a tie goes to the plain one: 0.0001 takes six characters
    // against five for 1e-04, while 0.001 and 1e-03 both take five. 2 to the 60 stays plain
    // because its 19 digits beat the 21 characters of 1.152921504606847e+18, and a plain whole
    // number shows its exact digits.
    const Case cases[] = {{0.0, "0"},
                          {-0.0, "-0"},
                          {1.0, "1"},
                          {-2.5, "-2.5"},
                          {0.1 + 0.2, "0.30000000000000004"},
                          {123.45, "123.45"},
                          {1e21, "1e+21"},
                          {1e-7, "1e-07"},
                          {0.0001, "1e-04"},
                          {0.001, "0.001"},
                          {1e15, "1e+15"},
                          {123456.0, "123456"},
                          {5e-324, "5e-324"},
                          {1152921504606846976.0, "1152921504606846976"}};
    for (const Case& c : cases) EXPECT_EQ(shortestRealText(c.value), c.text);
}

// Every text the library's reader accepts, refuses or stops early on, read alike: where it
// stops, whether it succeeds, and the value.
TEST(RealText, ReadsWhatTheLibraryReads) {
    // from_chars takes a leading minus but no plus sign or space, and a broken exponent ends the
    // number before the e, so 1e+ reads as 1. The two texts starting 2.47 lie on either side of
    // half the smallest subnormal, and the two starting 1.79 on either side of the point where
    // rounding passes the largest double.
    std::vector<std::string> texts = {"1",
                                      "-1",
                                      "+1",
                                      " 1",
                                      "1 ",
                                      "1.",
                                      "1.5",
                                      ".5",
                                      "-.5",
                                      ".",
                                      "-",
                                      "",
                                      "e5",
                                      "1e5",
                                      "1e",
                                      "1e+",
                                      "1e-5x",
                                      "1E5",
                                      "1e+05",
                                      "infinity",
                                      "INF",
                                      "-inf",
                                      "infx",
                                      "Infinit",
                                      "nan",
                                      "NaN(abc_1)",
                                      "nan(",
                                      "nan()",
                                      "nan(a-b)",
                                      "0x1p3",
                                      "1e400",
                                      "-1e400",
                                      "1e-400",
                                      "1e-310",
                                      "4.9e-324",
                                      "2e-324",
                                      "3e-324",
                                      "0e999",
                                      "0.0000",
                                      "00012",
                                      "1.2.3",
                                      "1e5e5",
                                      "1_000",
                                      "1,5",
                                      "in",
                                      "na",
                                      "-nan",
                                      "--1",
                                      "123456789012345678901234567890",
                                      "0.1e-320",
                                      "2.4703282292062328e-324",
                                      "2.4703282292062327e-324",
                                      "1.7976931348623158e308",
                                      "1.7976931348623159e308",
                                      "0.30000000000000004",
                                      "640.",
                                      "-0",
                                      "-0.0e0"};
    std::mt19937_64 bits(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t b = bits();
        double v;
        std::memcpy(&v, &b, sizeof v);
        char buffer[48];
        // The precision runs from 1 to 20 significant digits, so some texts are too short to
        // identify a double and others carry more digits than the 17 that suffice. NaN and
        // infinite patterns are kept here, and their printed names are read too.
        std::snprintf(buffer, sizeof buffer, "%.*g", static_cast<int>(b % 20) + 1, v);
        texts.push_back(buffer);
    }
    for (const std::string& text : texts) {
        const char* first = text.data();
        const char* last = first + text.size();
        // from_chars leaves its output alone when it fails. Starting both values at 777 makes the
        // final comparison demand the same of readRealText.
        double fromLibrary = 777, ours = 777;
        const auto library = std::from_chars(first, last, fromLibrary);
        const char* stop = nullptr;
        const bool read = readRealText(first, last, ours, stop);
        EXPECT_EQ(read, library.ec == std::errc()) << text;
        // The stopping place is compared after failures too: a text that is no number stops at its
        // first character, one that is out of range stops after the whole number.
        EXPECT_EQ(stop - first, library.ptr - first) << text;
        // NaN never equals itself, and here only being NaN counts, not its sign or payload bits.
        if (std::isnan(fromLibrary))
            EXPECT_TRUE(std::isnan(ours)) << text;
        else
            EXPECT_EQ(realBits(ours), realBits(fromLibrary)) << text;
    }
}
