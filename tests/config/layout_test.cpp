// Where the dialogs and their controls land on the screen, measured from
// the dialog font as the templates' dialog units demand, what the classic
// look puts there, and a PNG of each dialog for a person to look at.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dialogs/dialog_paint.h"
#include "platform/device/png_writer.h"
#include "tests/config/config_fixture.h"

namespace {

// The desktop's dialog base units, measured here on their own.
struct BaseUnits {
  int X, Y;
};

BaseUnits MeasureBaseUnits() {
  HDC dc = GetDC(HWND{});
  const FontKind old = SelectFont(dc, FontKind::Dialog);
  SIZE letters;
  GetTextExtentPoint(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
  SelectFont(dc, old);
  ReleaseDC(HWND{}, dc);
  return {(letters.cx / 26 + 1) / 2, letters.cy};
}

uint32_t ScreenAt(int x, int y) {
  return ScreenPixels()[static_cast<size_t>(y) * ScreenPixelWidth() + x];
}

std::vector<uint32_t> WholeScreen() {
  return {ScreenPixels(),
          ScreenPixels() + static_cast<size_t>(ScreenPixelWidth()) * ScreenPixelHeight()};
}

void WriteDialogPng(const DialogObject& dialog, const std::string& path) {
  const RECT r = dialog.WindowRect();
  const int width = r.right - r.left, height = r.bottom - r.top;
  std::vector<uint32_t> crop(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    std::memcpy(&crop[static_cast<size_t>(y) * width],
                &ScreenPixels()[static_cast<size_t>(r.top + y) * ScreenPixelWidth() + r.left],
                static_cast<size_t>(width) * sizeof(uint32_t));
  }
  EXPECT_TRUE(WritePngRgb(path, crop.data(), width, height)) << path;
}

// Every control sits at its template position in dialog units from the
// client area's corner, with its template size.
void ExpectControlsAtTemplatePositions(const DialogObject& dialog, BaseUnits units) {
  const RECT client = dialog.ClientRect();
  ASSERT_EQ(dialog.Controls().size(), dialog.Template()->Items.size());
  for (size_t i = 0; i < dialog.Controls().size(); ++i) {
    const DialogItemTemplate& item = dialog.Template()->Items[i];
    const RECT r = dialog.Controls()[i]->ScreenRect();
    SCOPED_TRACE(std::string(dialog.Template()->Name) + " item " + std::to_string(i) + " \"" +
                 item.Text + "\"");
    EXPECT_EQ(r.left, client.left + item.X * units.X / 4);
    EXPECT_EQ(r.top, client.top + item.Y * units.Y / 8);
    EXPECT_EQ(r.right - r.left, item.Cx * units.X / 4);
    EXPECT_EQ(r.bottom - r.top, item.Cy * units.Y / 8);
  }
}

TEST_F(ConfigTest, DialogsAndControlsSitWhereTheirDialogUnitsSay) {
  const BaseUnits units = MeasureBaseUnits();
  DialogPair dialogs;
  SizeDialog* size = dialogs.OpenSize();
  Pump();

  const RECT about = dialogs.About->ClientRect();
  EXPECT_EQ(about.right - about.left, 211 * units.X / 4);
  EXPECT_EQ(about.bottom - about.top, 80 * units.Y / 8);
  // The About box has no owner: its template position counts from the
  // screen's corner. The Size dialog's counts from the About box's client
  // area.
  EXPECT_EQ(dialogs.About->WindowRect().left, 18 * units.X / 4);
  EXPECT_EQ(dialogs.About->WindowRect().top, 18 * units.Y / 8);
  const RECT sizeClient = size->ClientRect();
  EXPECT_EQ(sizeClient.right - sizeClient.left, 141 * units.X / 4);
  EXPECT_EQ(sizeClient.bottom - sizeClient.top, 100 * units.Y / 8);
  EXPECT_EQ(size->WindowRect().left, about.left + 25 * units.X / 4);
  EXPECT_EQ(size->WindowRect().top, about.top + 31 * units.Y / 8);

  ExpectControlsAtTemplatePositions(*dialogs.About, units);
  ExpectControlsAtTemplatePositions(*size, units);
}

// A monitor of 144 dots per inch: the dialog font and so the dialog units
// grow half as large again, for a dialog shown at 96 when the density
// changes under it and for one made there.
TEST_F(ConfigTest, DialogsGrowWithTheDensityOfTheirMonitor) {
  struct BackTo96 {
    ~BackTo96() { SetDialogDotsPerInch(96); }
  } backTo96;
  SetScreenSize(1920, 1200);
  const auto frameSize = [](const DialogObject& dialog) {
    const RECT r = dialog.WindowRect();
    return std::make_pair(r.right - r.left, r.bottom - r.top);
  };
  const BaseUnits units96 = MeasureBaseUnits();
  std::pair<int, int> small, grown;
  BaseUnits units144{};
  {
    DialogPair dialogs;
    small = frameSize(*dialogs.About);
    SetDialogDotsPerInch(144);
    units144 = MeasureBaseUnits();
    EXPECT_NEAR(units144.Y, units96.Y * 1.5, 1.5);
    PostMessage(dialogs.About->Handle, WM_DPICHANGED, 144, 0);
    Pump();
    grown = frameSize(*dialogs.About);
    // Base units are whole pixels, so the width grows by the rounded ratio
    // of the fonts' average letters.
    EXPECT_NEAR(static_cast<double>(grown.first) / small.first, 1.5, 0.2);
    EXPECT_NEAR(static_cast<double>(grown.second) / small.second, 1.5, 0.2);
    ExpectControlsAtTemplatePositions(*dialogs.About, units144);

    SetDialogDotsPerInch(96);
    PostMessage(dialogs.About->Handle, WM_DPICHANGED, 96, 0);
    Pump();
    EXPECT_EQ(frameSize(*dialogs.About), small);
  }
  SetDialogDotsPerInch(144);
  DialogPair dialogs;
  EXPECT_EQ(frameSize(*dialogs.About), grown) << "made at 144 as grown to it";
  ExpectControlsAtTemplatePositions(*dialogs.About, units144);
}

TEST_F(ConfigTest, DialogsAreDrawnInTheClassicLook) {
  DialogPair dialogs;
  Pump();
  WriteDialogPng(*dialogs.About, "about_dialog.png");

  const RECT window = dialogs.About->WindowRect();
  const RECT client = dialogs.About->ClientRect();
  EXPECT_EQ(ScreenAt(window.left + 1, window.top + 1), 0xFFFFFFu) << "raised frame, light edge";
  EXPECT_EQ(ScreenAt(window.right - 1, window.bottom - 1), 0x000000u) << "raised frame, dark edge";
  EXPECT_EQ(ScreenAt(window.left + 5, window.top + 5), 0x000080u) << "active caption";
  EXPECT_EQ(ScreenAt(client.left + 2, client.bottom - 2), 0xC0C0C0u) << "grey face";
  // OK is the default button: a black ring outside its raised edge.
  const RECT ok = dialogs.About->ControlWithId(1)->ScreenRect();
  EXPECT_EQ(ScreenAt((ok.left + ok.right) / 2, ok.top), 0x000000u);
  EXPECT_EQ(ScreenAt(ok.left + 1, ok.top + 1), 0xFFFFFFu);
  const RECT sizeButton = dialogs.About->ControlWithId(101)->ScreenRect();
  EXPECT_EQ(ScreenAt(sizeButton.left, sizeButton.top), 0xFFFFFFu) << "no default ring";

  // As RunDialog opens it: the owner disabled meanwhile.
  dialogs.About->Enable(false);
  SizeDialog* size = dialogs.OpenSize();
  Pump();
  WriteDialogPng(*size, "size_dialog.png");
  WriteScreenPng("config_mode_screen.png");
  EXPECT_EQ(ScreenAt(window.left + 5, window.top + 5), 0x808080u) << "the owner is inactive";

  // Disabled sides are written in grey, enabled ones in black.
  const auto hasTextColour = [&](int id, uint32_t colour) {
    const RECT r = size->ControlWithId(id)->ScreenRect();
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left + 16; x < r.right; ++x) {
        if (ScreenAt(x, y) == colour) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(hasTextColour(1000, 0x808080u));
  EXPECT_FALSE(hasTextColour(1000, 0x000000u));
  EXPECT_TRUE(hasTextColour(600, 0x000000u));

  // Closing the Size dialog gives the About box its look back.
  dialogs.About->Enable(true);
  size->Teardown(true);
  dialogs.Size = nullptr;
  Pump();
  EXPECT_EQ(ScreenAt(window.left + 5, window.top + 5), 0x000080u);
  EXPECT_EQ(ScreenAt(client.left + 2, client.bottom - 2), 0xC0C0C0u);
}

TEST_F(ConfigTest, ClosingTheLastDialogGivesTheScreenBack) {
  HDC screen = GetDC(HWND{});
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 600; ++x) SetPixel(screen, x, y, RGB(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
  }
  ReleaseDC(HWND{}, screen);
  const std::vector<uint32_t> before = WholeScreen();
  {
    DialogPair dialogs;
    dialogs.OpenSize();
    Pump();
    ASSERT_NE(WholeScreen(), before);
  }
  Pump();
  EXPECT_EQ(WholeScreen(), before);
}

}  // namespace
