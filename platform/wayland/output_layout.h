// Where each output's part lies on the saver's screen: the outputs side by
// side in real pixels, top-aligned, the primary on the left and the others
// after it in the desktop's order from the left (by logical x, then y).
// The primary is the first output the compositor lists (on sway the first
// one made): dialogs open near the screen's top-left corner, so on it.
// Outputs beside one another in the desktop stay so on the screen, and a
// pointer crossing their border moves on the screen as on the desktop.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win_types.h"

struct LaidOutput {
  int LogicalX = 0;  // the output's place in the desktop's layout
  int LogicalY = 0;
  int RealWidth = 0;  // its part's size in real pixels
  int RealHeight = 0;
};

struct OutputLayout {
  int Width = 0;  // the screen's
  int Height = 0;
  // Each output's part, in the order given.
  std::vector<RECT> Parts;
  // The outputs as monitors, the primary first: indices into Parts.
  std::vector<size_t> Order;
};

// The layout of `outputs` (the compositor's order, the primary first).
// Parts that would reach beyond the screen coordinates' range are left out
// (empty, and not in Order).
OutputLayout LayOutOutputs(const std::vector<LaidOutput>& outputs);
