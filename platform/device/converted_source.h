// An index canvas shown on the screen, kept converted through the screen's
// colours: each row converted once, when a stretch first needs it, for as
// long as canvas and colours stay the same (a whole zoom cycle), so that a
// frame only widens rows of screen pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/device/device_state.h"

namespace device {

// Rows lie without padding, with kWidenOverread pixels more after the last.
struct ConvertedSource {
  const Surface* source = nullptr;
  uint64_t generation = 0;
  uint32_t colours[256] = {};
  std::vector<uint32_t> rgb;
  std::vector<uint8_t> ready;  // per row
};

// The conversion kept for `source`: its own, else the least recently used
// of the few kept (zooms on several monitors stretch a canvas each, in
// turn, and each keeps its own).
ConvertedSource& ConversionOf(const Surface* source);

// The conversion kept for `from`, if any, is `to`'s from now on: `from`'s
// pixels have moved to `to`.
void RenameConversion(const Surface* from, const Surface* to);

// The rows of `source` that `rows` names, converted through `colours`;
// false when memory is short.
bool ConvertRows(ConvertedSource& converted, const Surface& source, const uint32_t* colours,
                 const std::vector<int>& rows);

}  // namespace device
