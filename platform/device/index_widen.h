// The rows of an index canvas enlarged straight into screen pixels, 64 at
// a time, where the processor has byte permutes over whole 512-bit
// registers: the 64 indices a chunk reads lie in at most 64 consecutive
// source bytes (an enlargement's columns step by 0 or 1), so one load and
// one permute give them, and the colours come from three tables of 256
// bytes (blue, green, red) held in registers. A frame then reads the
// canvas's own bytes, a quarter of what its conversion to screen pixels
// would be, and no conversion is made at a cycle's start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace device {

// What a stretch's rows need, made once per stretch.
struct IndexWidening {
  std::vector<int> chunkFirst;   // per chunk of 64 destination pixels: its first source column
  std::vector<uint8_t> select;   // 64 per chunk: the source byte of each lane (see the .cpp)
  uint8_t planes[3][256] = {};   // blue, green and red of each index
};

// Whether this processor widens indices so.
bool CanWidenIndices();

// For the destination columns `columns` (source columns stepping by 0 or
// 1) through `colours` (the screen pixel of each index).
void PrepareIndexWidening(IndexWidening& widening, const std::vector<int>& columns,
                          const uint32_t* colours);

// out[k - from] = colours[in[columns[k]]] for k = from ... to - 1: part of
// one destination row from the source row `in` of `width` indices.
void WidenIndexRow(const IndexWidening& widening, const int* columns, const uint8_t* in,
                   int width, const uint32_t* colours, size_t from, size_t to, uint32_t* out);

// The same, where out[0 ... to - from - 1] already holds what `shown`
// widened from the source row `before` (a frame earlier, of a stretch with
// the same columns x0 ... x1-1 and colours): the chunks of 64 whose
// indices are the same both times are left as they are, so that a frame
// writes only the pixels of the buffer that change. The ends beyond whole
// chunks are written always. Returns the chunks left as they were.
size_t WidenIndexRowOver(const IndexWidening& widening, const IndexWidening& shown,
                         const int* columns, const uint8_t* in, const uint8_t* before,
                         int width, const uint32_t* colours, size_t from, size_t to,
                         uint32_t* out);

}  // namespace device
