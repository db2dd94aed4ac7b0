// Whether the calling thread counts in long double at the x87's full 64-bit
// precision: 1 + the long double epsilon (2^-63) is told apart from 1,
// which 53-bit precision rounds away.
#pragma once

#include <cfloat>

inline bool CountsAtFullPrecision() {
  volatile long double one = 1.0L;
  volatile long double epsilon = LDBL_EPSILON;
  const long double sum = one + epsilon;
  return sum > one;
}
