// The demonstration scene and input report. The scene uses the device the
// way the saver does: a palette realised into the screen's context, an
// index canvas enlarged onto the screen with StretchBlt, solid rectangles
// and text.
#include "tools/demo/demo_window.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/framework/messages.h"
#include "platform/services/services.h"

namespace {

// The right and bottom edges are exclusive by GDI's Rectangle rules, so the first block covers
// columns 20 to 119 and leaves a 20-pixel gap before the next. DemoBlocks hands this same table
// out, so what is drawn and what is expected can't drift apart.
constexpr DemoBlock kBlocks[] = {
    {20, 20, 120, 100, RGB(255, 0, 0)},
    {140, 20, 240, 100, RGB(0, 255, 0)},
    {260, 20, 360, 100, RGB(0, 0, 255)},
};

constexpr int kRampSide = 32;
constexpr int kRampZoom = 4;
constexpr int kRampLeft = 20;
constexpr int kRampTop = 120;
constexpr const char* kCaption = "Quillfathom demo";

// Red rises with the index, green falls and blue steps by 7 modulo 256, so neighbouring entries
// differ in all three: entry 37 is (37, 218, 3). The caller must delete the palette.
HPALETTE MakeRampPalette() {
  LOGPALETTE256 description{};
  description.palVersion = 0x300;
  description.palNumEntries = 256;
  for (int i = 0; i < 256; ++i) {
    description.palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i),
                                              static_cast<BYTE>((i * 7) & 0xFF), 0};
  }
  return CreatePalette(description);
}

// A canvas of palette indices running along both axes, shown eight times
// enlarged, so every block of the ramp is a kRampZoom square of one colour.
void DrawRamp(HDC screen) {
  HPALETTE palette = MakeRampPalette();
  HPALETTE previousScreen = SelectPalette(screen, palette, FALSE);
  RealizePalette(screen);

  HDC canvas = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kRampSide, kRampSide);
  HBITMAP previousBitmap = SelectObject(canvas, bitmap);
  // The canvas needs the palette too, since PALETTEINDEX colours are looked up in the context they
  // are drawn to.
  HPALETTE previousCanvas = SelectPalette(canvas, palette, FALSE);
  for (int y = 0; y < kRampSide; ++y) {
    for (int x = 0; x < kRampSide; ++x) {
      // The index grows by 8 per column and 1 per row and wraps past 255: the last pixel, (31,
      // 31), gives 279, which becomes 23.
      SetPixel(canvas, x, y, PALETTEINDEX(static_cast<WORD>((x * 8 + y) & 0xFF)));
    }
  }
  StretchBlt(screen, kRampLeft, kRampTop, kRampSide * kRampZoom, kRampSide * kRampZoom, canvas, 0,
             0, kRampSide, kRampSide, SRCCOPY);

  // Everything goes back in reverse order, because a bitmap or palette must not be deleted while a
  // context still has it selected.
  SelectPalette(canvas, previousCanvas, FALSE);
  SelectObject(canvas, previousBitmap);
  DeleteObject(bitmap);
  DeleteDC(canvas);
  SelectPalette(screen, previousScreen, FALSE);
  DeleteObject(palette);
}

void DrawScene(HDC screen) {
  HBRUSH previous = SelectObject(screen, GetStockObject(BLACK_BRUSH));
  Rectangle(screen, 0, 0, ScreenPixelWidth(), ScreenPixelHeight());
  for (const DemoBlock& block : kBlocks) {
    HBRUSH brush = CreateSolidBrush(block.Colour);
    SelectObject(screen, brush);
    Rectangle(screen, block.Left, block.Top, block.Right, block.Bottom);
    // The stock brush takes the block's place first, so the brush being deleted is no longer
    // selected.
    SelectObject(screen, GetStockObject(BLACK_BRUSH));
    DeleteObject(brush);
  }
  SelectObject(screen, previous);
  DrawRamp(screen);
  TextOut(screen, kRampLeft, kRampTop + kRampSide * kRampZoom + 16, kCaption,
          static_cast<int>(std::strlen(kCaption)));
}

bool IsModifier(WPARAM key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

}  // namespace

std::span<const DemoBlock> DemoBlocks() { return kBlocks; }

DemoWindow::DemoWindow() : WindowObject(nullptr, kCaption) {
  Attr.Style = WS_POPUP;
  Attr.X = 0;
  Attr.Y = 0;
}

std::span<const MessageEntry> DemoWindow::MessageTable() const {
  // Static because the returned span only points at the table, which has to outlive the call.
  static const MessageEntry table[] = {
      {WM_KEYDOWN, AsMessageMethod(&DemoWindow::KeyDown)},
      {WM_SYSKEYDOWN, AsMessageMethod(&DemoWindow::KeyDown)},
      {WM_MOUSEMOVE, AsMessageMethod(&DemoWindow::Mouse)},
      {WM_LBUTTONDOWN, AsMessageMethod(&DemoWindow::Mouse)},
      {WM_RBUTTONDOWN, AsMessageMethod(&DemoWindow::Mouse)},
      {WM_MBUTTONDOWN, AsMessageMethod(&DemoWindow::Mouse)},
      {WM_DISPLAYCHANGE, AsMessageMethod(&DemoWindow::DisplayChanged)},
  };
  return table;
}

// Both parameters are ignored and the scene goes straight to the screen's context, which is why
// DisplayChanged can pass an empty handle and a blank PAINTSTRUCT.
void DemoWindow::PaintWindow(HDC, PAINTSTRUCT&) {
  HDC screen = GetDC(HWND{});
  DrawScene(screen);
  ReleaseDC(HWND{}, screen);
}

// The remade screen is black until someone draws on it.
void DemoWindow::DisplayChanged(Message&) {
  std::printf("WM_DISPLAYCHANGE %dx%d\n", ScreenPixelWidth(), ScreenPixelHeight());
  std::fflush(stdout);
  PAINTSTRUCT paint{};
  PaintWindow(HDC{}, paint);
}

void DemoWindow::KeyDown(Message& message) {
  std::printf("%s 0x%02X\n", message.Message == WM_SYSKEYDOWN ? "WM_SYSKEYDOWN" : "WM_KEYDOWN",
              message.WParam);
  // Flushed per message, so a reader on a pipe sees each line at once and the last one is out
  // before the teardown.
  std::fflush(stdout);
  // Alt+F4 reports two keys: Alt alone keeps the window open, F4 ends it.
  if (!IsModifier(message.WParam)) Teardown(true);
}

void DemoWindow::Mouse(Message& message) {
  // The last name is the fallback for whatever else arrives, so a new mouse entry in MessageTable
  // needs its own case here.
  const char* name = message.Message == WM_MOUSEMOVE     ? "WM_MOUSEMOVE"
                     : message.Message == WM_LBUTTONDOWN ? "WM_LBUTTONDOWN"
                     : message.Message == WM_RBUTTONDOWN ? "WM_RBUTTONDOWN"
                                                         : "WM_MBUTTONDOWN";
  // The halves are read as signed, so 0xFFFF prints as -1 rather than 65535.
  std::printf("%s %d,%d\n", name, LOWORD_SIGNED(message.LParam), HIWORD_SIGNED(message.LParam));
  std::fflush(stdout);
}

void DemoApp::MakeMainWindow() {
  const std::vector<std::string>& arguments = CommandLineArguments();
  // The question comes before the window exists, and its answer is only printed: the window is
  // made either way.
  if (!arguments.empty() && arguments[0] == "box") {
    // Code page 1252 text, as the program hands the platform: 0xB4 is an
    // acute accent.
    const int answer = MessageBox(HWND{}, "Show the demo? \xB4", kCaption,
                                  MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION);
    std::printf("MessageBox %d\n", answer);
    std::fflush(stdout);
  }
  MainWindow = new DemoWindow();
}
