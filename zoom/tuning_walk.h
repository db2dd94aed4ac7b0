// The rule the iteration limit is tuned by, in either width of counts: the
// point that reached the limit is recounted under the ceiling, and the walk
// goes down its column one row at a time while the counts keep growing. The
// new limit is the count two samples before the one that stopped the walk,
// so it never falls; a point that does not escape under the ceiling keeps
// the old limit.
#pragma once

#include <cstdint>

// countAt(k): the count k rows below the point (0: the point itself) under
// the ceiling. The walk takes at most `samples` steps (the 80-bit zoom sets
// no bound: a walk through equal counts goes on until they change).
template <typename Count, typename CountAt>
Count TunedLimit(Count saved, Count ceiling, Count lowest, CountAt countAt,
                 int32_t samples = INT32_MAX) {
  Count c = countAt(0);
  if (c >= ceiling) return saved;
  Count current = c;
  Count previous = current;
  int32_t k = 0;
  do {
    previous = current;
    current = c;
    ++k;
    // The walk samples the plane and may leave the canvas; it stops only by
    // its own rule.
    c = countAt(k);
  } while (!(current > c || c == ceiling) && k < samples);
  if (previous < lowest) previous = lowest;
  if (previous > ceiling) previous = ceiling;
  return previous;
}
