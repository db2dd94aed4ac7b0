// The widening of one row of screen pixels: out[i] = from[columns[i]] for a
// column map that, like every enlargement's, steps by 0 or 1. Where the
// processor has 256-bit permutes, eight pixels at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace device {

// Pixels the widening may read past from[columns[count - 1]]; they are
// never stored.
constexpr size_t kWidenOverread = 8;

void WidenRow(const uint32_t* from, const int* columns, size_t count, uint32_t* out);

}  // namespace device
