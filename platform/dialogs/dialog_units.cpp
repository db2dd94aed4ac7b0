// Measuring the dialog font for dialog units.
#include "platform/dialogs/dialog_units.h"

DialogUnits MeasureDialogUnits() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  HDC dc = GetDC(HWND{});
  const FontKind previous = SelectFont(dc, kDialogFont);
  SIZE extent{0, 0};
  GetTextExtentPoint(dc, kLetters, 52, &extent);
  SelectFont(dc, previous);
  ReleaseDC(HWND{}, dc);
  DialogUnits units;
  units.AverageCharWidth = (extent.cx / 26 + 1) / 2;
  units.CharHeight = extent.cy;
  // A font without glyphs still needs units that give controls a size.
  if (units.AverageCharWidth < 1) units.AverageCharWidth = 1;
  if (units.CharHeight < 1) units.CharHeight = 1;
  return units;
}
