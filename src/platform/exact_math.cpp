#include "platform/exact_math.hpp"

#include <cmath>
#include <limits>
#include <utility>

namespace vorlen::platform {

namespace {

// sin(x + y) and cos(x + y) for |x + y| <= pi/4, y the tail of the reduced argument.
double kernelSin(double x, double y) {
    constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                     S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                     S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
    const double z = x * x, w = z * z;
    const double r = S2 + z * (S3 + z * S4) + z * w * (S5 + z * S6);
    const double v = z * x;
    return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

double kernelCos(double x, double y) {
    constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                     C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                     C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;
    const double z = x * x, w = z * z;
    const double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
    const double hz = 0.5 * z;
    const double one = 1.0 - hz;
    return one + (((1.0 - one) - hz) + (z * r - x * y));
}

// x = n * pi/2 + (head + tail), |head + tail| <= about pi/4; returns n modulo 4. pi/2 is
// taken in three parts of 33 bits and a tail, each product with n exact while |n| < 2^20.
int reduce(double x, double& head, double& tail) {
    constexpr double kTwoOverPi = 6.36619772367581382433e-01;
    constexpr double P1 = 1.57079632673412561417e+00, P1t = 6.07710050650619224932e-11;
    constexpr double P2 = 6.07710050630396597660e-11, P2t = 2.02226624879595063154e-21;
    constexpr double P3 = 2.02226624871116645580e-21, P3t = 8.47842766036889956997e-32;
    const double n = std::round(x * kTwoOverPi);
    double r = x - n * P1;
    double w = n * P1t;
    head = r - w;
    int ex, ey;
    std::frexp(x, &ex);
    std::frexp(head, &ey);
    if (ex - ey > 16) {
        // Much of x cancelled: the second part of pi/2 matters.
        double t = r;
        w = n * P2;
        r = t - w;
        w = n * P2t - ((t - r) - w);
        head = r - w;
        std::frexp(head, &ey);
        if (ex - ey > 49) {
            t = r;
            w = n * P3;
            r = t - w;
            w = n * P3t - ((t - r) - w);
            head = r - w;
        }
    }
    tail = (r - head) - w;
    const double quadrant = std::fmod(n, 4.0);
    return static_cast<int>(quadrant < 0 ? quadrant + 4 : quadrant);
}

}  // namespace

void exactSinCos(double radians, double& sine, double& cosine) {
    if (!std::isfinite(radians)) {
        sine = cosine = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    if (std::fabs(radians) < 0x1p-27) {
        // sin x = x and cos x = 1 to the last bit; keeps the sign of -0.
        sine = radians;
        cosine = 1.0;
        return;
    }
    double head, tail;
    const int quadrant = reduce(radians, head, tail);
    const double s = kernelSin(head, tail), c = kernelCos(head, tail);
    switch (quadrant) {
        case 0:
            sine = s, cosine = c;
            break;
        case 1:
            sine = c, cosine = -s;
            break;
        case 2:
            sine = -s, cosine = -c;
            break;
        default:
            sine = -c, cosine = s;
            break;
    }
}

double exactSin(double radians) {
    double s, c;
    exactSinCos(radians, s, c);
    return s;
}

double exactCos(double radians) {
    double s, c;
    exactSinCos(radians, s, c);
    return c;
}

double exactAtan(double x) {
    // atan at the breakpoints 0.5, 1, 1.5 and infinity, each as a head and a tail.
    constexpr double kHigh[] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                9.82793723247329054082e-01, 1.57079632679489655800e+00};
    constexpr double kLow[] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                               1.39033110312309984516e-17, 6.12323399573676603587e-17};
    constexpr double aT[] = {
        3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
        -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
        6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
        -3.65315727442169155270e-02, 1.62858201153657823623e-02};
    if (std::isnan(x)) return x;
    const bool negative = std::signbit(x);
    double a = std::fabs(x);
    if (a >= 0x1p66) return negative ? -(kHigh[3] + kLow[3]) : kHigh[3] + kLow[3];
    int id = -1;
    if (a < 0.4375) {
        if (a < 0x1p-27) return x;
    } else if (a < 0.6875) {
        id = 0;
        a = (2.0 * a - 1.0) / (2.0 + a);
    } else if (a < 1.1875) {
        id = 1;
        a = (a - 1.0) / (a + 1.0);
    } else if (a < 2.4375) {
        id = 2;
        a = (a - 1.5) / (1.0 + 1.5 * a);
    } else {
        id = 3;
        a = -1.0 / a;
    }
    if (id < 0) a = x;
    const double z = a * a, w = z * z;
    const double s1 =
        z * (aT[0] + w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
    const double s2 = w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
    if (id < 0) return a - a * (s1 + s2);
    const double result = kHigh[id] - ((a * (s1 + s2) - kLow[id]) - a);
    return negative ? -result : result;
}

double exactAtan2(double y, double x) {
    constexpr double kPi = 3.1415926535897931160e+00, kPiLow = 1.2246467991473531772e-16;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    if (x == 1.0) return exactAtan(y);
    const bool yNegative = std::signbit(y), xNegative = std::signbit(x);
    if (y == 0) return xNegative ? (yNegative ? -kPi : kPi) : y;
    if (x == 0) return yNegative ? -kPi / 2 : kPi / 2;
    if (std::isinf(x)) {
        if (std::isinf(y)) {
            const double q = xNegative ? 3 * kPi / 4 : kPi / 4;
            return yNegative ? -q : q;
        }
        const double q = xNegative ? kPi : 0.0;
        return yNegative ? -q : q;
    }
    if (std::isinf(y)) return yNegative ? -kPi / 2 : kPi / 2;
    // y / x may overflow to infinity (the angle is then a right one) or underflow to zero.
    const double z = exactAtan(std::fabs(y / x));
    if (!xNegative) return yNegative ? -z : z;
    return yNegative ? (z - kPiLow) - kPi : kPi - (z - kPiLow);
}

double exactHypot(double x, double y) {
    if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<double>::infinity();
    if (std::isnan(x) || std::isnan(y)) return x + y;
    double a = std::fabs(x), b = std::fabs(y);
    if (a < b) std::swap(a, b);
    // Next to a, a b this small changes no bit of the length.
    if (b == 0 || b < a * 0x1p-60) return a;
    // Within these bounds the squares neither overflow nor lose bits to underflow; outside
    // them both sides are scaled by a power of two, which is exact.
    if (a < 0x1p500 && b > 0x1p-500) return std::sqrt(a * a + b * b);
    const double scale = a >= 0x1p500 ? 0x1p-600 : 0x1p600;
    a *= scale;
    b *= scale;
    return std::sqrt(a * a + b * b) / scale;
}

}  // namespace vorlen::platform
