// The game's own sine, cosine, arc tangent and hypotenuse: within a unit in the last place of
// the C library's on a large fixed set of arguments, exact where the answer is known, and the
// same bits as when they were written down (the browser must give these too).

#include "platform/exact_math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "platform/real_bits.hpp"

using namespace vorlen::platform;

namespace {

// How many representable doubles lie between a and b.
double ulpsApart(double a, double b) {
    if (a == b) return 0;
    return std::fabs(a - b) / std::fabs(std::nextafter(b, a) - b);
}

}  // namespace

TEST(ExactMath, WithinAnUlpOfTheLibrary) {
    std::mt19937_64 bits(424242);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> power(-40, 20);
    double worstSin = 0, worstCos = 0, worstAtan2 = 0, worstHypot = 0;
    for (int i = 0; i < 200000; ++i) {
        // Angles of every size up to a million radians, and coordinates of every size.
        const double x = std::ldexp(unit(bits), power(bits));
        const double y = std::ldexp(unit(bits), power(bits));
        double s, c;
        exactSinCos(x, s, c);
        worstSin = std::max(worstSin, ulpsApart(s, std::sin(x)));
        worstCos = std::max(worstCos, ulpsApart(c, std::cos(x)));
        EXPECT_EQ(realBits(exactSin(x)), realBits(s));
        EXPECT_EQ(realBits(exactCos(x)), realBits(c));
        worstAtan2 = std::max(worstAtan2, ulpsApart(exactAtan2(y, x), std::atan2(y, x)));
        worstHypot = std::max(worstHypot, ulpsApart(exactHypot(x, y), std::hypot(x, y)));
    }
    EXPECT_LE(worstSin, 1);
    EXPECT_LE(worstCos, 1);
    EXPECT_LE(worstAtan2, 1);
    EXPECT_LE(worstHypot, 1);
}

TEST(ExactMath, GameAngles) {
    // Whole degrees, as pictures turn and slashes point: near the library's, and the right
    // angles exact where the double of the angle allows.
    for (int degrees = -720; degrees <= 720; ++degrees) {
        const double radians = degrees * std::numbers::pi / 180.0;
        EXPECT_LE(ulpsApart(exactSin(radians), std::sin(radians)), 1) << degrees;
        EXPECT_LE(ulpsApart(exactCos(radians), std::cos(radians)), 1) << degrees;
    }
    EXPECT_EQ(exactSin(std::numbers::pi / 2), 1.0);
    EXPECT_EQ(exactCos(std::numbers::pi), -1.0);
    EXPECT_EQ(exactSin(0.0), 0.0);
    EXPECT_TRUE(std::signbit(exactSin(-0.0)));
    EXPECT_EQ(exactCos(0.0), 1.0);
    EXPECT_EQ(exactHypot(3, 4), 5.0);
    EXPECT_EQ(exactHypot(-64, 0), 64.0);
    EXPECT_EQ(exactAtan2(0, -1), std::numbers::pi);
    EXPECT_EQ(exactAtan2(-0.0, -1), -std::numbers::pi);
    EXPECT_EQ(exactAtan2(1, 0), std::numbers::pi / 2);
    EXPECT_EQ(exactAtan2(0, 1), 0.0);
    EXPECT_EQ(exactAtan2(1, 1), std::numbers::pi / 4);
}

TEST(ExactMath, GoldenBits) {
    // Written down once from these functions: a change of method shows here first, and a
    // build whose arithmetic is not IEEE's (contracted multiply-adds) fails here.
    struct Case {
        double got;
        unsigned long long bits;
    };
    const Case cases[] = {
        {exactSin(1.0), 0x3feaed548f090ceeull},         {exactCos(1.0), 0x3fe14a280fb5068cull},
        {exactSin(100.0), 0xbfe03425b78c4db8ull},       {exactCos(0.35), 0x3fee0f575d0de5b7ull},
        {exactSin(123456.789), 0xbfeff50e60ab53f9ull},  {exactAtan2(-3, 7), 0xbfd9e9bf3d20dc70ull},
        {exactAtan2(200, -129), 0x40012631394ba56aull}, {exactHypot(1, 1), 0x3ff6a09e667f3bcdull},
    };
    for (const Case& c : cases) EXPECT_EQ(realBits(c.got), c.bits) << std::hexfloat << c.got;
}

TEST(ExactMath, EdgeArguments) {
    EXPECT_TRUE(std::isnan(exactSin(INFINITY)));
    EXPECT_TRUE(std::isnan(exactCos(NAN)));
    EXPECT_TRUE(std::isnan(exactAtan2(NAN, 1)));
    EXPECT_EQ(exactHypot(INFINITY, NAN), INFINITY);
    EXPECT_EQ(exactHypot(1e300, 1e300), std::hypot(1e300, 1e300));
    EXPECT_EQ(exactHypot(1e-300, 1e-300), std::hypot(1e-300, 1e-300));
    EXPECT_EQ(exactHypot(1, 1e-300), 1.0);
    EXPECT_EQ(exactAtan2(1e300, 1e-300), std::numbers::pi / 2);
    EXPECT_EQ(exactAtan2(INFINITY, -INFINITY), 3 * std::numbers::pi / 4);
    EXPECT_EQ(exactAtan(1e100), std::numbers::pi / 2);
}
