/*
 * Stretches a picture through two memory device contexts into a throwaway canvas, then undoes each
 * selection before deleting what was selected.
 */
#include "tests/support/start_picture_draw.h"

#include "shell/saver_rules.h"

void DrawStartPicture(HBITMAP picture, int16_t side, HPALETTE palette) {
  const HDC screen = GetDC(HWND{});
  const HDC source = CreateCompatibleDC(screen);
  const HBITMAP sourceOld = SelectObject(source, picture);
  const HDC canvas = CreateCompatibleDC(screen);
  const HBITMAP canvasOld = SelectObject(canvas, CreateCompatibleBitmap(screen, side, side));
  const HPALETTE oldPalette = SelectPalette(canvas, palette, FALSE);
  RealizePalette(canvas);
  const Placement at = StartPicturePlacement(side, side);
  StretchBlt(canvas, at.x, at.y, at.w, at.h, source, 0, 0, 450, 400, SRCCOPY);
  SelectPalette(canvas, oldPalette, FALSE);
  // SelectObject hands back the canvas bitmap it displaces, which can be deleted only once it is
  // no longer selected.
  DeleteObject(SelectObject(canvas, canvasOld));
  DeleteDC(canvas);
  // This deletes the caller's picture, so its handle must not be used afterwards; the palette
  // stays the caller's.
  DeleteObject(SelectObject(source, sourceOld));
  DeleteDC(source);
  ReleaseDC(HWND{}, screen);
}
