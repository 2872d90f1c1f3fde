#pragma once
// Reals compare with a tolerance, and numbers are shown in plain decimal form without a point
// when whole. Counts, flags and modes are kept as integers, booleans and enumerations; where
// they arrive as reals (save files, scene settings) they are taken to the nearest whole number.

#include <string>

namespace vorlen::platform {

inline constexpr double kTolerance = 0.00001;

// Values closer than the tolerance count as equal, also for less and greater.
inline bool approxEqual(double a, double b) { return (a > b ? a - b : b - a) < kTolerance; }
inline bool approxLess(double a, double b) { return a < b && !approxEqual(a, b); }
inline bool approxGreater(double a, double b) { return a > b && !approxEqual(a, b); }
inline bool approxLessEq(double a, double b) { return !approxGreater(a, b); }
inline bool approxGreaterEq(double a, double b) { return !approxLess(a, b); }

// The whole number nearest a real: halves go away from zero, so a real within the tolerance of
// a whole number gives that number. Reals beyond the range of int give its nearest end; NaN 0.
int nearestInt(double value);

// The whole part of a real, toward zero, as an int: reals beyond the range of int give its
// nearest end, NaN 0. A plain cast of such a value is undefined and differs between machines.
int wholeInt(double value);

// The text a number is drawn as: "1500", "2.5", "-3". Whole values (within the tolerance)
// print without a decimal point; others print with up to two decimals, trailing zeros cut.
std::string formatNumber(double value);

// The shortest decimal text that reads back as exactly the same double (save files, dumps).
std::string formatRealExact(double value);

// Parses a whole decimal real; false when the text is not exactly one finite number.
bool parseReal(const std::string& text, double& out);

}  // namespace vorlen::platform
