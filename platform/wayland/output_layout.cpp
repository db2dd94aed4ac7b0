// The outputs' parts of the screen (output_layout.h).
#include "platform/wayland/output_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

OutputLayout LayOutOutputs(const std::vector<LaidOutput>& outputs) {
  OutputLayout layout;
  layout.Parts.resize(outputs.size());
  if (outputs.empty()) return layout;
  std::vector<size_t> order(outputs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Sorting starts at the second index, so output 0 stays leftmost wherever the desktop has it;
  // the empty case has returned already, which keeps begin() + 1 valid.
  std::stable_sort(order.begin() + 1, order.end(), [&outputs](size_t a, size_t b) {
    const LaidOutput& p = outputs[a];
    const LaidOutput& q = outputs[b];
    return p.LogicalX != q.LogicalX ? p.LogicalX < q.LogicalX : p.LogicalY < q.LogicalY;
  });
  // Screen coordinates are 16-bit.
  constexpr int kMost = std::numeric_limits<int16_t>::max();
  int left = 0;
  for (size_t i : order) {
    const LaidOutput& o = outputs[i];
    // Comparing with the room left avoids overflowing the sum. A skipped output leaves `left`
    // alone, so a later one may still fit: at 30000 a width of 3840 exceeds 2767, but 1920 then
    // takes 30000 to 31920.
    if (o.RealWidth <= 0 || o.RealHeight <= 0 || o.RealWidth > kMost - left ||
        o.RealHeight > kMost) {
      continue;
    }
    layout.Parts[i] = RECT{static_cast<int16_t>(left), 0, static_cast<int16_t>(left + o.RealWidth),
                           static_cast<int16_t>(o.RealHeight)};
    layout.Order.push_back(i);
    left += o.RealWidth;
    layout.Height = std::max(layout.Height, o.RealHeight);
  }
  layout.Width = left;
  return layout;
}
