// What DrawScreenArea last widened into one backend buffer: per pending
// stretch, the source it read, the rows and chunk maps it read them by and
// the colours. A backend that keeps its buffer's pixels from one present to
// the next hands this along with the buffer, and the next stretch from the
// same source then writes only the pixels that change: a zoom step moves
// the source columns by a pixel or two, and where neighbouring source
// pixels agree (most of a picture) the screen stays as it was. The frame
// is the same either way; only the writes are fewer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/device/index_widen.h"

struct ScreenBufferMemory {
  struct Shown {
    bool valid = false;
    const void* source = nullptr;  // the surface, with its generation then
    uint64_t generation = 0;
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint32_t colours[256] = {};
    std::vector<int> rows;
    device::IndexWidening widening;
    // The chunks of 64 the last comparison went over and how many it left.
    // Where it left few (a picture of fine detail, where the comparison
    // costs more than the writes it saves) the next frames are drawn
    // without it, and compared again every few frames.
    size_t compared = 0;
    size_t left = 0;
    int uncompared = 0;
  };
  // One per stretch entry of the device.
  static constexpr size_t kEntries = 4;
  Shown shown[kEntries];

  // The buffer lost its pixels, or was written by other means than
  // DrawScreenArea with this memory.
  void Forget() {
    for (Shown& s : shown) s.valid = false;
  }
};
