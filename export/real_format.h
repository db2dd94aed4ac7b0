// The two texts of an 80-bit real in a parameter file: the fixed form with
// 18 decimals for the view bounds, and the trimmed form for the complex
// parameters. Both come from the exact value of the real, rounded once to
// 18 significant digits and then cut at the wanted decimal.
#pragma once

#include <string>

// x with exactly `decimals` decimals (0 ... 18; beyond 18, 18), a leading
// "-" whenever the sign bit is set, no blanks. Zero and denormals have no
// digits and read as zeros; infinities and NaNs read "INF" and "NAN".
std::string FormatReal(long double x, int decimals);

// FormatReal(x, 18): never more than 18 significant digits, so for |x| >= 1
// the last decimals are zeros.
std::string FormatFixedReal(long double x);

// The fixed form without the zeros at the end of its decimals, keeping at
// least one decimal: 2.0, -0.75, 1.33333333333333333.
std::string FormatTrimmedReal(long double x);
