// The fixed decimal form of an 80-bit real as the parameter files carry it,
// written independently of the program's own formatter so that the two can
// be held against each other: the exact binary value is expanded in decimal,
// rounded once to 18 significant digits, then cut to the requested decimals.
#pragma once

#include <string>

namespace zoom_model {

// x with exactly `decimals` digits after the point (0 ... 18).
std::string FixedReal(long double x, int decimals = 18);

}  // namespace zoom_model
