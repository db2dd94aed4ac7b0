// Where the counts of an image are highest: in a deep view the spot search
// starts from there. A pixel's palette index holds its count modulo 255
// only, so the column pass notes the highest count as it counts.
#pragma once

#include <cstdint>

struct CountPeak {
  int32_t Count = -1;  // -1: nothing noted yet
  int16_t Column = 0;
  int16_t Row = 0;
  int32_t FromCentre = 0;  // squared distance from the canvas's centre

  // Keeps (column, row) if its count is higher, or as high and nearer the
  // centre, so that a plateau of counts at the limit keeps the zoom from
  // straying to the edge of the search area.
  void Note(int32_t count, int16_t column, int16_t row, int16_t centreColumn, int16_t centreRow) {
    if (count < Count) return;
    const int32_t dx = column - centreColumn;
    const int32_t dy = row - centreRow;
    const int32_t fromCentre = dx * dx + dy * dy;
    if (count == Count && fromCentre >= FromCentre) return;
    *this = {count, column, row, fromCentre};
  }
};
