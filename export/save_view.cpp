// F5 while the saver runs: the part of the plane on the screen goes into the
// first free parameter file QFathNN.TVR of the system directory, and the
// file's path is printed under the picture. The zoom state is only read.
#include <string>

#include "core/palette.h"
#include "export/param_file.h"
#include "platform/device/gdi.h"
#include "platform/framework/messages.h"
#include "platform/services/services.h"
#include "zoom/saver_window.h"

namespace {

// The first number without an ordinary file of its name. The count is wider
// than the names need, so that it cannot wrap round to negative numbers.
std::string FirstFreeParamFile() {
  std::string path;
  for (long n = 1;; ++n) {
    path = GetSystemDirectory() + "/QFath" + (n < 10 ? "0" : "") + std::to_string(n) + ".TVR";
    if (FindFirst(path, FA_ARCHIVE) != 0) return path;
  }
}

}  // namespace

void SaverWindow::SaveView(Message& message) {
  if (message.WParam != VK_F5) return;
  MessageBeep(0);

  ParamRecord record = DefaultParams;
  const int16_t width = static_cast<int16_t>(SourceRect.right - SourceRect.left);
  const int16_t height = static_cast<int16_t>(SourceRect.bottom - SourceRect.top);
  const int16_t cx = static_cast<int16_t>(width / 2 + SourceRect.left);
  const int16_t cy = static_cast<int16_t>(height / 2 + SourceRect.top);
  PixelRectToView(cy, cx, width, height, ShownView, record.View);
  record.Width = CanvasWidth;
  record.Height = CanvasHeight;
  record.ColoringMethod = 2;
  record.BandWidth = 2;
  record.Iterations = MaxIterations;
  // The window's Y is the negated imaginary part; the viewer wants the
  // imaginary part itself, lower bound first.
  const long double mappedYLow = record.View.YLow;
  record.View.YLow = -record.View.YHigh;
  record.View.YHigh = -mappedYLow;

  const std::string path = FirstFreeParamFile();
  WriteParamFile(path, record);

  const HDC screen = GetDC(HWND{});
  const HPALETTE displaced = SelectPalette(screen, DrawPalette, FALSE);
  RealizePalette(screen);
  SetBkColor(screen, RGB(0, 0, 0));
  SetTextColor(screen, RGB(255, 255, 255));
  const std::string text = "Coordinates have been saved as " + path;
  TextOut(screen, (ScreenWidth - CanvasWidth) / 2, (ScreenHeight + CanvasHeight) / 2 + 20,
          text.c_str(), static_cast<int>(text.size()));
  SelectPalette(screen, displaced, FALSE);
  ReleaseDC(HWND{}, screen);
}
