#pragma once
// Sine, cosine, arc tangent and hypotenuse for the game's logic, computed here with additions,
// multiplications, divisions and square roots alone, which IEEE doubles make the same on every
// machine. The C libraries' own functions differ in the last bit between systems (the desktop's
// and the browser's), and a slash's angle or a piece's turned box that differs there can make
// a match play otherwise: a score made in the browser must replay the same on the desktop.
// Drawing may use the library's.
//
// The methods are the classic ones of the freely distributable fdlibm (argument reduction by
// pi/2 in three parts, minimax polynomials on [-pi/4, pi/4], the arc tangent's table of
// breakpoints): within one unit in the last place of the true value. Arguments of sine and
// cosine beyond about a million radians lose accuracy, but never sameness.

namespace vorlen::platform {

double exactSin(double radians);
double exactCos(double radians);
// Both at once, from one argument reduction.
void exactSinCos(double radians, double& sine, double& cosine);
// The angle of (x, y) from the x axis, in (-pi, pi], as std::atan2(y, x).
double exactAtan2(double y, double x);
double exactAtan(double x);
// The length of (x, y), as std::hypot(x, y).
double exactHypot(double x, double y);

}  // namespace vorlen::platform
