// The saver window's own operations on the real platform layer: what the
// constructor reads and finds, the first image PrepareWindow draws, the
// screen PaintWindow leaves, the mouse rule and the teardown.
#include "shell/program_options.h"
#include "shell/saver_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "config/size_setting.h"
#include "core/palette.h"
#include "platform/device/gdi_inspect.h"
#include "platform/platform_state.h"
#include "platform/framework/input.h"
#include "platform/framework/messages.h"
#include "platform/services/services.h"
#include "shell/saver_rules.h"
#include "tests/shell/shell_scratch.h"
#include "zoom/draw_picture.h"
#include "zoom/engine_canvases.h"
#include "tests/support/whole_file.h"
#include "platform/framework/cursor.h"

namespace {

// Two entries of the drawing palette, so the start picture's pixels come
// back as known indices.
constexpr int kStripeA = 60;
constexpr int kStripeB = 120;

uint32_t EntryColour(int index) {
  const PaletteColour& e = kDrawPaletteColours[index];
  return (uint32_t{e.Red} << 16) | (uint32_t{e.Green} << 8) | e.Blue;
}
uint32_t Stripes(int x, int) { return EntryColour(x % 2 ? kStripeB : kStripeA); }
uint32_t Plain(int, int) { return 0x808080; }

// The index a stripe's colour comes back as (the lowest entry of that colour).
int StripeIndex(HPALETTE palette, int entry) {
  const uint32_t c = EntryColour(entry);
  return static_cast<int>(GetNearestPaletteIndex(
      palette,
      RGB(static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c))));
}

// The display counter without changing it.
int CursorCount() {
  ShowCursor(TRUE);
  return ShowCursor(FALSE);
}

void DrainQueue() {
  MSG msg;
  while (PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) {
  }
}

// The first image as PrepareWindow leaves it, without a zoom cycle begun.
class FirstImageOnly : public SaverWindow {
 public:
  using SaverWindow::SaverWindow;
  void StartZoom() override { ++StartZooms; }
  int StartZooms = 0;
};

class SaverWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetPlatform();
    SetScreenSize(1024, 768);
    InputSetCursorPosition(512, 384);
    DrainQueue();
    WriteBytes(scratch_.SystemDirectory() + "/Start.bmp", MakeBmp(450, 400, Stripes));
  }
  void TearDown() override { DrainQueue(); }

  ScratchEnvironment scratch_;
  HBITMAP scratchBitmap_{};
};

TEST_F(SaverWindowTest, ConstructorSetsTheFirstView) {
  InputSetCursorPosition(17, 23);
  auto* w = new FirstImageOnly(nullptr, "Quillfathom", StoredSettings());
  EXPECT_LT(CursorCount(), 0);
  EXPECT_EQ(w->Engine().CanvasWidth, 600);  // no INI file at all
  EXPECT_EQ(w->Engine().CanvasHeight, 600);
  EXPECT_EQ(w->Engine().ScreenWidth, 1024);
  EXPECT_EQ(w->Engine().ScreenHeight, 768);
  EXPECT_EQ(w->Attr.X, 0);
  EXPECT_EQ(w->Attr.Y, 0);
  EXPECT_EQ(w->Attr.W, 1024);
  EXPECT_EQ(w->Attr.H, 768);
  EXPECT_EQ(w->Attr.Style, WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(w->StartCursor.x, 17);
  EXPECT_EQ(w->StartCursor.y, 23);
  EXPECT_EQ(w->Engine().TargetView.XLow, -4.0L);
  EXPECT_EQ(w->Engine().TargetView.XHigh, 2.0L);
  EXPECT_EQ(w->Engine().TargetView.YLow, -3.0L);
  EXPECT_EQ(w->Engine().TargetView.YHigh, 3.0L);
  EXPECT_EQ(w->Engine().ShownView.XLow, -4.0L);
  EXPECT_EQ(w->Engine().ShownView.YHigh, 3.0L);
  EXPECT_EQ(w->Engine().NextColumn, 0);
  EXPECT_EQ(w->Engine().AutoTune, 1);
  EXPECT_EQ(w->Engine().MaxIterations, 50);
  EXPECT_EQ(w->Engine().ZoomCount, 0);
  EXPECT_EQ(w->Engine().SourceRect.left, 0);
  EXPECT_EQ(w->Engine().SourceRect.top, 0);
  EXPECT_EQ(w->Engine().SourceRect.right, 600);
  EXPECT_EQ(w->Engine().SourceRect.bottom, 600);
  EXPECT_TRUE(w->StartBitmap);
  EXPECT_TRUE(w->Engine().DrawPalette);
  w->Teardown(true);
  EXPECT_EQ(CursorCount(), 0);
}

TEST_F(SaverWindowTest, SideSettingReachesTheCanvas) {
  struct Case {
    const char* value;  // null: no key
    int screenHeight;
    int side;
  };
  const Case cases[] = {
      {nullptr, 768, 600}, {"1500", 768, 1000}, {"1000", 768, 1000}, {"400", 768, 400},
      {"0", 480, 440},     {"0", 768, 728},     {"0", 1024, 984},    {"0", 1200, 1000},
      {"1", 768, 600},     {"-7", 768, 600},    {"abc", 768, 600},
  };
  for (const Case& c : cases) {
    SetScreenSize(1600, c.screenHeight);
    scratch_.SetSide(c.value);
    auto* w = new FirstImageOnly(nullptr, "Quillfathom", StoredSettings());
    EXPECT_EQ(w->Engine().CanvasWidth, c.side)
        << (c.value ? c.value : "absent") << " on " << c.screenHeight;
    EXPECT_EQ(w->Engine().CanvasHeight, c.side);
    w->Teardown(true);
  }
}

TEST_F(SaverWindowTest, TheRunsOwnSideWinsOverTheStoredOne) {
  scratch_.SetSide("1000");
  ProgramOptions given;
  given.HasSide = true;
  given.Side = 400;
  auto* w = new FirstImageOnly(nullptr, "Quillfathom", SettingsForRun(given));
  EXPECT_EQ(w->Engine().CanvasWidth, 400);
  w->Teardown(true);
}

TEST_F(SaverWindowTest, StartPictureSearchOrder) {
  // The working directory first, but not a directory of that name; then the
  // system directory; then the installed data.
  const std::string system = scratch_.SystemDirectory() + "/Start.bmp";
  const std::string installed = scratch_.InstalledDataDirectory() + "/Start.bmp";
  WriteBytes(installed, MakeBmp(9, 9, Plain));
  WriteBytes("Start.bmp", MakeBmp(7, 7, Plain));
  auto widthFound = [] {
    auto* w = new FirstImageOnly(nullptr, "Quillfathom", StoredSettings());
    const int width = InspectBitmap(w->StartBitmap).width;
    w->Teardown(true);
    return width;
  };
  EXPECT_EQ(widthFound(), 7);
  std::filesystem::remove("Start.bmp");
  std::filesystem::create_directory("Start.bmp");
  EXPECT_EQ(widthFound(), 450);
  std::filesystem::remove(system);
  EXPECT_EQ(widthFound(), 9);
}

TEST_F(SaverWindowTest, ARefusedStartPictureStillRuns) {
  WriteBytes(scratch_.SystemDirectory() + "/Start.bmp", Bytes{'B', 'M', 1, 2, 3});
  auto* w = new FirstImageOnly(nullptr, "Quillfathom", StoredSettings());
  EXPECT_FALSE(w->StartBitmap);
  w->PrepareWindow();
  const PixelView canvas = InspectContext(w->Engine().CurrentCanvas);
  ASSERT_NE(canvas.indices, nullptr);
  EXPECT_EQ(canvas.indices[300 * 600 + 300], 5);  // inside the picture's place
  w->Teardown(true);
}

TEST(SaverWindowDeathTest, NoStartPictureAnywhereEndsWithTheMessage) {
  ScratchEnvironment scratch;
  SetScreenSize(640, 480);
  EXPECT_EXIT(
      {
        new SaverWindow(nullptr, "Quillfathom", StoredSettings());
        std::exit(7);  // not reached
      },
      ::testing::ExitedWithCode(0),
      "File not found!: Start.bmp was not found in window\xC2\xB4s system-directory");
}

// The first image for each side: the start picture's stripes inside the
// placement rectangle, index 5 around it, the black outline at the edge.
TEST_F(SaverWindowTest, FirstImagePlacesTheStartPicture) {
  const struct {
    int setting;
    int16_t width, height;
  } cases[] = {{400, 400, 400}, {600, 600, 600}, {800, 800, 800}, {1000, 1000, 1000},
               {440, 440, 440}, {150, 150, 150}, {50, 50, 50}};
  for (const auto& c : cases) {
    const int16_t side = c.width;
    const int16_t height = c.height;
    scratch_.SetSide(std::to_string(c.setting).c_str());
    ResetPlatform();
    auto* w = new FirstImageOnly(nullptr, "Quillfathom", StoredSettings());
    ASSERT_EQ(w->Engine().CanvasWidth, side);
    ASSERT_EQ(w->Engine().CanvasHeight, height);
    w->PrepareWindow();
    EXPECT_EQ(w->StartZooms, 1);
    EXPECT_FALSE(w->StartBitmap) << "released by PrepareWindow";

    const int a = StripeIndex(w->Engine().DrawPalette, kStripeA);
    const int b = StripeIndex(w->Engine().DrawPalette, kStripeB);
    const Placement at = StartPicturePlacement(side, height);
    const PixelView current = InspectContext(w->Engine().CurrentCanvas);
    ASSERT_EQ(current.width, side);
    ASSERT_NE(current.indices, nullptr);
    int wrong = 0;
    for (int y = 0; y < height && wrong < 5; ++y) {
      for (int x = 0; x < side && wrong < 5; ++x) {
        const int got = current.indices[y * side + x];
        const bool edge = x == 0 || y == 0 || x == side - 1 || y == height - 1;
        const bool picture = x >= at.x && x < at.x + at.w && y >= at.y && y < at.y + at.h;
        const bool ok = edge ? got == 0 : picture ? (got == a || got == b) : got == 5;
        if (!ok) {
          ++wrong;
          ADD_FAILURE() << "side " << side << " pixel " << x << "," << y << " is " << got;
        }
      }
    }
    // NextCanvas starts as a copy of the first image.
    const std::vector<uint8_t> first(current.indices, current.indices + side * height);
    const PixelView next = InspectContext(w->Engine().NextCanvas);
    ASSERT_NE(next.indices, nullptr);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), next.indices)) << side;
    // So does the copy kept for starting over.
    const PixelView kept = InspectContext(w->Engine().StartCanvas);
    ASSERT_NE(kept.indices, nullptr);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), kept.indices)) << side;

    EXPECT_EQ(CountLiveObjects().contexts, 3u);
    EXPECT_EQ(CountLiveObjects().bitmaps, 3u);
    EXPECT_EQ(CountLiveObjects().brushes, 0u);
    // No palette stays selected in a canvas between operations.
    EXPECT_EQ(InspectSelection(w->Engine().CurrentCanvas).palette, DefaultPalette());
    EXPECT_EQ(InspectSelection(w->Engine().NextCanvas).palette, DefaultPalette());
    w->Teardown(true);
  }
}

// On the whole screen the start picture lies in a field that continues it:
// the field is the escape-time picture of the first view, and where the
// start picture is drawn at its own size (the first view's square is 1000
// pixels or more) that picture agrees with it, so there is no seam. No line
// at the screen's edges is black.
TEST_F(SaverWindowTest, TheWholeScreensFirstImageHasNoSeamAndNoOutline) {
  const std::string start = ReadWholeFile(QUILL_START_BMP_PATH);
  WriteBytes(scratch_.SystemDirectory() + "/Start.bmp", Bytes(start.begin(), start.end()));
  scratch_.SetSide("-1");
  const struct {
    int16_t width, height;
    bool ownSize;
  } screens[] = {{1920, 1080, true}, {1024, 768, false}, {500, 900, false}};
  for (const auto& size : screens) {
    const int width = size.width, height = size.height;
    ResetPlatform();
    SetScreenSize(width, height);
    auto* w = new FirstImageOnly(nullptr, "Quillfathom", StoredSettings());
    ASSERT_EQ(w->Engine().CanvasWidth, width);
    w->PrepareWindow();
    const PixelView v = InspectContext(w->Engine().CurrentCanvas);
    ASSERT_NE(v.indices, nullptr);

    const HDC screen = GetDC(HWND{});
    HDC field = MakeCanvas(screen, size.width, size.height, scratchBitmap_);
    ReleaseDC(HWND{}, screen);
    DrawPicture(field, w->Engine().DrawPalette, w->Engine().TargetPicture(60));
    const PixelView alone = InspectContext(field);
    const Placement at = StartPicturePlacement(size.width, size.height);
    int outside = 0, inside = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const size_t i = static_cast<size_t>(y) * width + x;
        const bool picture = x >= at.x && x < at.x + at.w && y >= at.y && y < at.y + at.h;
        (picture ? inside : outside) += v.indices[i] != alone.indices[i];
      }
    }
    EXPECT_EQ(outside, 0) << width << "x" << height << ": the field is not the first view";
    if (size.ownSize) {
      EXPECT_LE(inside, at.w * at.h / 1000) << width << "x" << height << ": a seam";
    }
    ReleaseCanvas(field, scratchBitmap_);

    int black = 0;
    for (int x = 0; x < width; ++x) {
      black += (v.indices[x] == 0) + (v.indices[static_cast<size_t>(height - 1) * width + x] == 0);
    }
    for (int y = 0; y < height; ++y) {
      black += (v.indices[static_cast<size_t>(y) * width] == 0) +
               (v.indices[static_cast<size_t>(y) * width + width - 1] == 0);
    }
    EXPECT_EQ(black, 0) << width << "x" << height << ": black at the screen's edges";
    // Both canvases and the copy to start over from begin alike.
    for (HDC other : {w->Engine().NextCanvas, w->Engine().StartCanvas}) {
      const PixelView copy = InspectContext(other);
      EXPECT_TRUE(std::equal(v.indices, v.indices + static_cast<size_t>(width) * height,
                             copy.indices));
    }
    w->Teardown(true);
  }
}

TEST_F(SaverWindowTest, PaintBlackensTheScreenAndShowsTheTitle) {
  SetScreenSize(640, 480);
  auto* w = new FirstImageOnly(nullptr, "Quillfathom", StoredSettings());
  w->PrepareWindow();
  for (uint32_t* p = const_cast<uint32_t*>(ScreenPixels()); p != ScreenPixels() + 640 * 480; ++p)
    *p = 0x123456;
  PAINTSTRUCT paint{};
  w->PaintWindow(HDC{}, paint);
  // Side 600 on 640 x 480: the canvas at x 20, y -60, the title over it at
  // the top edge.
  const uint32_t* screen = ScreenPixels();
  EXPECT_EQ(screen[100 * 640 + 5], 0u) << "black left of the canvas";
  EXPECT_EQ(screen[100 * 640 + 635], 0u) << "black right of the canvas";
  EXPECT_EQ(screen[240 * 640 + 21], 0xFA1400u) << "index 5 just inside the canvas edge";
  bool white = false;
  for (int y = 0; y < 16; ++y)
    for (int x = 20; x < 140; ++x) white = white || screen[y * 640 + x] == 0xFFFFFFu;
  EXPECT_TRUE(white) << "title text at the canvas's left edge, top of the screen";
  for (int y = 0; y < 16; ++y) EXPECT_NE(screen[y * 640 + 19], 0xFFFFFFu);
  w->Teardown(true);
}

TEST_F(SaverWindowTest, TeardownGivesEverythingBack) {
  const LiveObjectCounts before = CountLiveObjects();
  auto* w = new FirstImageOnly(nullptr, "Quillfathom", StoredSettings());
  w->PrepareWindow();
  w->Teardown(false);
  EXPECT_TRUE(IsWindowObjectAlive(w)) << "not freed without releaseObject";
  const LiveObjectCounts after = CountLiveObjects();
  EXPECT_EQ(after.contexts, before.contexts);
  EXPECT_EQ(after.bitmaps, before.bitmaps);
  EXPECT_EQ(after.palettes, before.palettes);
  EXPECT_EQ(after.brushes, before.brushes);
  EXPECT_GE(CursorCount(), 0);
  delete w;

  // Never prepared: only the start picture and the palette exist.
  w = new FirstImageOnly(nullptr, "Quillfathom", StoredSettings());
  EXPECT_EQ(CountLiveObjects().bitmaps, before.bitmaps + 1);
  w->Teardown(true);
  EXPECT_FALSE(IsWindowObjectAlive(w));
  EXPECT_EQ(CountLiveObjects().bitmaps, before.bitmaps);
  EXPECT_EQ(CountLiveObjects().palettes, before.palettes);
}

TEST_F(SaverWindowTest, MouseRuleFromTheStartPosition) {
  struct Case {
    std::vector<POINT> moves;  // offsets from the start, in order
    int endsAt;                // index of the move that ends it, -1: none
  };
  const Case cases[] = {
      {{{5, 5}, {-5, -5}, {5, -5}}, -1},
      {{{6, 0}}, 0},
      {{{0, -6}}, 0},
      {{{3, 3}, {-6, 0}}, 1},
      // Creeping one pixel at a time adds up.
      {{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}, 5},
  };
  const POINT start{300, 200};
  for (const Case& c : cases) {
    InputSetCursorPosition(start.x, start.y);
    auto* w = new FirstImageOnly(nullptr, "Quillfathom", StoredSettings());
    int endedAt = -1;
    for (size_t i = 0; i < c.moves.size() && endedAt < 0; ++i) {
      InputSetCursorPosition(start.x + c.moves[i].x, start.y + c.moves[i].y);
      Message m{w->Handle, WM_MOUSEMOVE, 0, 0, 0};
      w->MouseMoved(m);
      if (!IsWindowObjectAlive(w)) endedAt = static_cast<int>(i);
    }
    EXPECT_EQ(endedAt, c.endsAt);
    MSG msg{};
    const bool quit = PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE) && msg.message == WM_QUIT;
    EXPECT_EQ(quit, c.endsAt >= 0);
    if (endedAt < 0) w->Teardown(true);
    DrainQueue();
  }
}

TEST_F(SaverWindowTest, ClassIsBlackWithoutIcon) {
  auto* w = new FirstImageOnly(nullptr, "Quillfathom", StoredSettings());
  WindowClassAttributes attributes{};
  attributes.Icon = HCURSOR{2};
  attributes.Background = GetStockObject(WHITE_BRUSH);
  attributes.Cursor = LoadCursor(nullptr, IDC_ARROW);
  w->DescribeClass(attributes);
  EXPECT_FALSE(attributes.Icon);
  EXPECT_EQ(attributes.Background, GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(attributes.Cursor, LoadCursor(nullptr, IDC_ARROW));
  w->Teardown(true);
}

// The saver's own engine counts with the exact arithmetic, whose passes
// count in pairs: a build with any compiler takes the paired path.
TEST_F(SaverWindowTest, TheSaversEngineCountsWithTheExactArithmetic) {
  auto* w = new FirstImageOnly(nullptr, "Quillfathom", StoredSettings());
  const PlaneArithmetic& arithmetic = w->Engine().Arithmetic();
  EXPECT_EQ(typeid(arithmetic), typeid(ExactArithmetic));
  w->Teardown(true);
}

}  // namespace
