// F5 in the saver: the view on the screen saved under the first free name
// of the system directory, and the line that names the file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/device/gdi_inspect.h"
#include "platform/platform_state.h"
#include "platform/framework/messages.h"
#include "platform/services/services.h"
#include "shell/saver_window.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"
#include "zoom/draw_palette.h"
#include "zoom/engine_canvases.h"

namespace {

// Each test builds a saver window straight from an engine and its canvases, with no application
// object or message loop, hands it WM_KEYDOWN messages and reads back the written file or the
// screen's pixels. The fixture first points XDG_DATA_HOME at a temporary folder, so the system
// directory that receives the files lies inside it. Expected files are built as whole texts, so
// one wrong digit, line or line end fails a test.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// An engine whose spot is the canvas centre.
class CentreSpotEngine : public ZoomEngine {
 public:
  using ZoomEngine::ZoomEngine;
  // A fixed spot keeps StartZoom independent of what the canvas shows; a canvas of 600 gives (300,
  // 300).
  bool FindSpot(HDC, POINT& spot) override {
    spot = {static_cast<int16_t>(CanvasWidth / 2), static_cast<int16_t>(CanvasHeight / 2)};
    return true;
  }
};

// A saver window on that engine alone.
class SavingWindow : public SaverWindow {
 public:
  SavingWindow(int16_t side, HPALETTE palette)
      : SaverWindow(std::make_unique<CentreSpotEngine>(
            ZoomEngine::EngineSetup{side, kScreenWidth, kScreenHeight, palette})) {
    // The canvases hang on the engine, which the base constructor has already taken over by the
    // time this body runs.
    MakeEngineCanvases(Engine());
  }
  // This body runs before the base destructor, while Engine() can still be reached.
  ~SavingWindow() override { ReleaseEngineCanvases(Engine()); }

  // Calls the handler directly with the key in wParam, so telling F5 from other keys is left to
  // SaveView itself.
  void PressKey(WPARAM key) {
    Message message{HWND{}, WM_KEYDOWN, key, 1, 0};
    SaveView(message);
  }
};

class SaveView : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Kept apart from the text, because an unset variable and an empty one must be restored
    // differently.
    hadDataHome_ = old != nullptr;
    // Copied at once: the setenv below may invalidate the pointer getenv returned.
    if (old) oldDataHome_ = old;
    setenv("XDG_DATA_HOME", folder_.Path().c_str(), 1);
    // Must follow the setenv, or the tests would write into the user's real data directory.
    systemDirectory_ = GetSystemDirectory();
    ResetPlatform();
    SetScreenSize(kScreenWidth, kScreenHeight);
    palette_ = BuildDrawPalette();
  }
  void TearDown() override {
    // A test's window is a local of its body and is gone by now, so no engine still holds this
    // palette.
    DeleteDrawPalette(palette_);
    if (hadDataHome_) {
      setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }

  std::string SavedPath(const char* name) const { return systemDirectory_ + "/" + name; }
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // next key press. Its content shows later whether a save overwrote it.
  void Touch(const char* name) const { std::ofstream(SavedPath(name)) << "taken"; }

  TempFolder folder_{"quill-shell"};
  HPALETTE palette_{};
  std::string systemDirectory_;
  bool hadDataHome_ = false;
  std::string oldDataHome_;
};

// Takes the bounds as text, so the tests also fix the 18 decimals. One side serves for both width
// and height, which suits square canvases only.
std::string SavedText(const char* lowX, const char* highX, const char* lowY, const char* highY,
                      const char* side, const char* iterations) {
  const std::string lines[] = {
      "Tessavire File 1.0", "", "Name:= Fractal", "Fractal:= Mandelbrot",
      std::string("Low X:= ") + lowX, std::string("High X:= ") + highX,
      std::string("Low Y:= ") + lowY, std::string("High Y:= ") + highY,
      std::string("Width:= ") + side, std::string("Height:= ") + side,
      std::string("Iterations:= ") + iterations, "Coloringmethod:= Periods", "Palette:= Normal",
      "BandWidth:= 2", "Generated with Quillfathom 1.1", "Use Tessavire 3.0 to view the image",
      "For further information visit the Quillfathom home page at:",
      "https://quillfathom.example.org/"};
  std::string text;
  // The line end goes before every line but the first, so the text ends without one. The empty
  // second line leaves two line ends in a row after the first.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

TEST_F(SaveView, RightAfterACycleStartTheWholeShownViewIsSaved) {
  SavingWindow window(600, palette_);
  // The file's Y axis points the other way: -1.25 to 0.75 here is saved as Low Y -0.75 and High Y
  // 1.25, negated and with the ends swapped.
  window.Engine().TargetView = {-1.5L, 0.5L, -1.25L, 0.75L};
  window.StartZoom();
  // The Iterations line below expects this same 60.
  ASSERT_EQ(window.Engine().MaxIterations, 60);

  window.PressKey(VK_F5);
  EXPECT_EQ(ReadWholeFile(SavedPath("QFath01.TVR")),
            SavedText("-1.500000000000000000", "0.500000000000000000", "-0.750000000000000000",
                      "1.250000000000000000", "600", "60"));
}

TEST_F(SaveView, ThePartOfTheCanvasOnTheScreenRowsAndColumnsApart) {
  // One plane unit per pixel, so the bounds are the pixel edges.
  SavingWindow window(512, palette_);
  window.Engine().ShownView = {0, 512, 0, 512};
  // Left 10 and right 490 are saved as they are; top 20 and bottom 500 become High Y -20 and Low Y
  // -500.
  window.Engine().SourceRect = {10, 20, 490, 500};
  window.Engine().MaxIterations = 417;

  window.PressKey(VK_F5);
  EXPECT_EQ(ReadWholeFile(SavedPath("QFath01.TVR")),
            SavedText("10.000000000000000000", "490.000000000000000000",
                      "-500.000000000000000000", "-20.000000000000000000", "512", "417"));
  // Turning the Y axis for the file must not reach the engine's own view, from which the zoom goes
  // on.
  EXPECT_EQ(window.Engine().ShownView.YLow, 0);
  EXPECT_EQ(window.Engine().SourceRect.top, 20);
}

TEST_F(SaveView, PrintsThePathUnderTheCanvasWithThePaletteGivenBack) {
  SavingWindow window(600, palette_);
  const HDC screen = GetDC(HWND{});
  const HPALETTE before = InspectSelection(screen).palette;

  window.PressKey(VK_F5);
  const PixelView shown = InspectContext(screen);
  // A copy, because the expected line is drawn on the same screen further down.
  const std::vector<uint32_t> saved(shown.rgb, shown.rgb + kScreenWidth * kScreenHeight);
  EXPECT_EQ(InspectSelection(screen).palette, before);

  // The same line drawn by hand where it belongs: x = (1024 - 600) / 2,
  // y = (768 + 600) / 2 + 20.
  SetScreenSize(kScreenWidth, kScreenHeight);
  // The path as the system writes paths (backslashes on Windows).
  const std::string text = "Coordinates have been saved as " + ShownPath(SavedPath("QFath01.TVR"));
  SetBkColor(screen, RGB(0, 0, 0));
  SetTextColor(screen, RGB(255, 255, 255));
  TextOut(screen, 212, 704, text.c_str(), static_cast<int>(text.size()));
  const PixelView expected = InspectContext(screen);
  // Compares the whole screen, so a stray pixel away from the text fails as well.
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), expected.rgb));
  // Two blank screens would also be equal; this makes sure that text was drawn.
  EXPECT_NE(std::count(saved.begin(), saved.end(), 0xFFFFFFu), 0);
  ReleaseDC(HWND{}, screen);
}

TEST_F(SaveView, TakesTheFirstNumberWithoutAnOrdinaryFile) {
  SavingWindow window(400, palette_);
  // With 02 taken and 01 free, the search has to start at 01 and not go on from the highest
  // number.
  Touch("QFath02.TVR");
  window.PressKey(VK_F5);
  EXPECT_TRUE(FileExists(SavedPath("QFath01.TVR")));
  EXPECT_EQ(ReadWholeFile(SavedPath("QFath02.TVR")), "taken");

  // 01 was saved just now and 02 is taken already, so these seven fill the rest up to 09 and the
  // next name has to be 10.
  const char* taken[] = {"QFath03.TVR", "QFath04.TVR", "QFath05.TVR", "QFath06.TVR",
                         "QFath07.TVR", "QFath08.TVR", "QFath09.TVR"};
  for (const char* name : taken) Touch(name);
  window.PressKey(VK_F5);
  EXPECT_TRUE(FileExists(SavedPath("QFath10.TVR")));
  window.PressKey(VK_F5);  // a held key repeats
  EXPECT_TRUE(FileExists(SavedPath("QFath11.TVR")));
  EXPECT_FALSE(FileExists(SavedPath("QFath12.TVR")));
}

TEST_F(SaveView, OtherKeysDoNothing) {
  SavingWindow window(400, palette_);
  // Takes in the keys on both sides of F5. The casts give the list elements one type, which a
  // braced list in a range for needs.
  for (WPARAM key : {VK_F4, static_cast<WPARAM>(VK_F5 + 1), VK_ESCAPE, WPARAM{'S'}}) {
    window.PressKey(key);
  }
  // Checking the first name is enough: nothing was touched here, so a save would have gone there.
  EXPECT_FALSE(FileExists(SavedPath("QFath01.TVR")));
}

TEST_F(SaveView, ADirectoryOfTheFirstNameIsFreeAndThenCannotBeCreated) {
  SavingWindow window(400, palette_);
  // The search passes over ordinary files only, so it settles on this name, and creating the file
  // then fails.
  ASSERT_EQ(mkdir(SavedPath("QFath01.TVR").c_str(), 0700), 0);
  // The key press runs in a child process, so its exit with code 5 leaves the test running; the
  // pattern is matched against stderr.
  EXPECT_EXIT(window.PressKey(VK_F5), ::testing::ExitedWithCode(5),
              "^Error: Runtime error 5 at 0004:0000\\.\n$");
  // The child shares the file system, so a fallback to the second name would show here.
  EXPECT_FALSE(FileExists(SavedPath("QFath02.TVR")));
}

}  // namespace
