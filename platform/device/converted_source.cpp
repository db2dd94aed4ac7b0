/*
 * Turns rows of palette indices into screen pixels on demand and keeps the results of a few
 * sources at once. A caller gets a slot from ConversionOf and hands it to ConvertRows with the
 * same surface, which discards stale rows and fills in the missing ones. Slots are found by
 * surface address; generation and colours then decide whether their rows still hold.
 */
#include "platform/device/converted_source.h"

#include <cstring>
#include <new>

#include "platform/device/widen_row.h"

namespace device {

bool ConvertRows(ConvertedSource& converted, const Surface& source, const uint32_t* colours,
                 const std::vector<int>& rows) {
  if (converted.source != &source || converted.generation != source.generation ||
      std::memcmp(converted.colours, colours, sizeof converted.colours) != 0 ||
      converted.ready.size() != static_cast<size_t>(source.height) ||
      converted.rgb.size() !=
          static_cast<size_t>(source.width) * source.height + kWidenOverread) {
    // Rows are valid once converted (`ready`), so the buffer is kept as it
    // is where its size fits: clearing a whole screen's worth at every
    // cycle's start would cost more than its conversion.
    try {
      converted.rgb.resize(static_cast<size_t>(source.width) * source.height + kWidenOverread);
      converted.ready.assign(source.height, 0);
    } catch (const std::bad_alloc&) {
      // The sizes may have changed already, so the slot must match no surface and the next call
      // starts afresh.
      converted.source = nullptr;
      return false;
    }
    converted.source = &source;
    converted.generation = source.generation;
    std::memcpy(converted.colours, colours, sizeof converted.colours);
  }
  // Row numbers must lie within the source. Repeats cost one test: 5, 5, 6 converts two rows.
  for (const int row : rows) {
    if (converted.ready[row]) continue;
    const size_t at = static_cast<size_t>(row) * source.width;
    const uint8_t* in = source.index.data() + at;
    uint32_t* out = converted.rgb.data() + at;
    for (int x = 0; x < source.width; ++x) out[x] = colours[in[x]];
    converted.ready[row] = 1;
  }
  return true;
}

namespace {

constexpr size_t kSources = 4;
ConvertedSource conversions[kSources];

}  // namespace

void RenameConversion(const Surface* from, const Surface* to) {
  // Cleared first, so that two slots never claim the same surface. The generation is kept, so the
  // rows stay valid only if the new surface carries it too.
  for (ConvertedSource& c : conversions) {
    if (c.source == to) c.source = nullptr;
  }
  for (ConvertedSource& c : conversions) {
    if (c.source == from) c.source = to;
  }
}

ConvertedSource& ConversionOf(const Surface* source) {
  ConvertedSource* converted = conversions;
  static uint64_t lastUse[kSources] = {};
  static uint64_t uses = 0;
  size_t pick = 0;
  // With last uses 5, 2, 7, 3 and no match, slot 1 is taken, still holding its old rows until
  // ConvertRows resets it.
  for (size_t i = 0; i < kSources; ++i) {
    if (converted[i].source == source) {
      pick = i;
      break;
    }
    if (lastUse[i] < lastUse[pick]) pick = i;
  }
  lastUse[pick] = ++uses;
  return converted[pick];
}

}  // namespace device
