// The unanswerable box drawn into the screen through the device, so that
// any backend shows it as it shows the zoom.
#include "platform/host_window_box.h"

#include <string>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/display.h"
#include "platform/framework/terminate_request.h"
#include "platform/services/services.h"

namespace {

constexpr int kMargin = 8;  // pixels kept free at the screen's left and right

int TextWidth(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPoint(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The text broken at blanks into lines no wider than `width` where it can
// be; a single word wider than that stays whole (and is cut at the edge).
std::vector<std::string> Lines(HDC dc, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at <= text.size()) {
    size_t blank = text.find(' ', at);
    if (blank == std::string::npos) blank = text.size();
    const std::string word = text.substr(at, blank - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && TextWidth(dc, longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    at = blank + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void Draw(const char* text, const char* caption) {
  const int width = ScreenPixelWidth(), height = ScreenPixelHeight();
  const HDC dc = GetDC(HWND{});
  const HBRUSH previous = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 0, 0, width, height);
  SelectObject(dc, previous);
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkColor(dc, RGB(0, 0, 0));
  std::vector<std::string> lines = Lines(dc, caption, width - 2 * kMargin);
  lines.emplace_back();  // a blank line between caption and text
  for (std::string& line : Lines(dc, text, width - 2 * kMargin)) lines.push_back(std::move(line));
  SIZE cell{};
  GetTextExtentPoint(dc, "M", 1, &cell);
  int y = (height - static_cast<int>(lines.size()) * cell.cy) / 2;
  for (const std::string& line : lines) {
    TextOut(dc, (width - TextWidth(dc, line)) / 2, y, line.c_str(), static_cast<int>(line.size()));
    y += cell.cy;
  }
  ReleaseDC(HWND{}, dc);
}

}  // namespace

void ShowBoxInHostWindow(const char* text, const char* caption) {
  DisplayBackend* display = CurrentDisplay();
  int drawnWidth = 0, drawnHeight = 0;
  while (display && !InputTerminatePending()) {
    // A window resized under the box has a new screen, blank: drawn again.
    if (ScreenPixelWidth() != drawnWidth || ScreenPixelHeight() != drawnHeight) {
      drawnWidth = ScreenPixelWidth();
      drawnHeight = ScreenPixelHeight();
      Draw(text, caption);
    }
    if (!display->WaitForInput()) break;
  }
}

void UseHostWindowBox() {
  if (RunsInHostWindow()) SetHostWindowBox(&ShowBoxInHostWindow);
}
