// The side of a square canvas: 2 pixels at least, as the zoom divides by
// side - 1; 1000 at most, the largest square the start picture is drawn
// on; 600 where nothing chooses one.
#pragma once

#include <cstdint>

inline constexpr int16_t kSmallestSide = 2;
inline constexpr int16_t kLargestSide = 1000;
inline constexpr int16_t kDefaultSide = 600;
