#pragma once
// The text of a double and back, the same on every standard library. Save files, dumps and
// recorded scores print reals in their shortest exact form; where the library has no
// floating-point std::to_chars / std::from_chars (the browser build's), these give the very
// same characters and the very same values, built on snprintf and strtod, which both C
// libraries do exactly.

#include <string>

namespace vorlen::platform {

// What std::to_chars(first, last, value) writes for a finite double: the fewest digits that
// read back as the same double (the nearest such, when several), laid out in fixed or
// scientific notation, whichever is shorter, fixed on a tie.
std::string shortestRealText(double value);

// What std::from_chars(first, last, value) reads: an optional '-', then digits with an
// optional point and exponent, or "inf", "infinity", "nan", "nan(...)" in any case; no
// whitespace, no '+', no hexadecimal. `stop` is where the number ends (first when there is
// none). Returns false, leaving value alone, when there is no number or it lies beyond the
// range of double (it would read as infinity or as zero).
bool readRealText(const char* first, const char* last, double& value, const char*& stop);

}  // namespace vorlen::platform
