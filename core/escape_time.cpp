// The view of a pixel rectangle: out of line, as it runs once a cycle or a
// save, never per pixel.
#include "core/escape_time.h"

void PixelRectToViewOn(int16_t canvasWidth, int16_t canvasHeight, int16_t centreRow,
                       int16_t centreColumn, int16_t width, int16_t height, ViewRect source,
                       ViewRect& result) {
  const long double w = source.XHigh - source.XLow;
  const long double h = source.YHigh - source.YLow;
  const int16_t hw = static_cast<int16_t>(width / 2);
  const int16_t hh = static_cast<int16_t>(height / 2);
  // The integer sums are 16-bit, then converted, divided by the canvas size,
  // multiplied by the span and added to the low edge: in that order.
  const int16_t left = static_cast<int16_t>(centreColumn - hw);
  const int16_t right = static_cast<int16_t>(centreColumn + hw);
  const int16_t top = static_cast<int16_t>(centreRow - hh);
  const int16_t bottom = static_cast<int16_t>(centreRow + hh);
  const long double cw = canvasWidth;
  const long double ch = canvasHeight;
  result.XLow = source.XLow + static_cast<long double>(left) / cw * w;
  result.XHigh = source.XLow + static_cast<long double>(right) / cw * w;
  result.YLow = source.YLow + static_cast<long double>(top) / ch * h;
  result.YHigh = source.YLow + static_cast<long double>(bottom) / ch * h;
}
