// The rows are counted first, on all processors, then set on the canvas on
// this thread alone: the device is not shared between threads.
#include "zoom/draw_picture.h"

#include "platform/services/workers.h"

bool DrawPicture(HDC canvas, HPALETTE palette, const PictureJob& job) {
  PictureRows rows(job);
  {
    WorkerThreads workers(ProcessorCount(), [&rows](int) { rows.Work(); });
  }
  if (!rows.Complete()) return false;
  const HPALETTE previous = SelectPalette(canvas, palette, FALSE);
  RealizePalette(canvas);
  for (int32_t y = 0; y < rows.Height(); ++y) {
    const uint8_t* row = rows.Row(y);
    for (int32_t x = 0; x < rows.Width(); ++x) SetPixel(canvas, x, y, PALETTEINDEX(row[x]));
  }
  SelectPalette(canvas, previous, FALSE);
  return true;
}
