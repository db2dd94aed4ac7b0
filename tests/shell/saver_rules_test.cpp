// The saver's small rules as tables: the canvas side, the start picture's
// place, the mouse slack, the mode switch and the input that ends the saver.
#include <gtest/gtest.h>

#include "platform/framework/messages.h"
#include "shell/saver_app.h"
#include "shell/saver_rules.h"

namespace {

TEST(CanvasSide, FromTheSettingAndTheScreen) {
  struct Case {
    int setting;
    int screenHeight;
    int side;
  };
  const Case cases[] = {
      {600, 768, 600},   {400, 480, 400},  {1500, 768, 1000}, {1000, 768, 1000},
      {1001, 768, 1000}, {0, 480, 440},    {0, 768, 728},     {0, 1024, 984},
      {0, 1040, 1000},   {0, 1200, 1000},  {2, 768, 2},       {3, 768, 3},
      // Below 2 the zoom cannot run: such a setting counts as none.
      {1, 768, 600},     {-5, 768, 600},   {-32768, 768, 600},
      // A full-screen setting on a screen too low for a canvas.
      {0, 41, 600},      {0, 42, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanvasSide(c.setting, c.screenHeight), c.side)
        << "setting " << c.setting << " on " << c.screenHeight << " lines";
  }
}

TEST(StartPicturePlacement, RoundsHalvesToEven) {
  struct Case {
    int16_t side;
    Placement at;
  };
  const Case cases[] = {
      {400, {132, 120, 180, 160}}, {600, {198, 180, 270, 240}},
      {800, {264, 240, 360, 320}}, {1000, {330, 300, 450, 400}},
      {728, {240, 218, 328, 291}}, {440, {145, 132, 198, 176}},
      // 49.5 -> 50, 45 -> 45, 67.5 -> 68, 60 -> 60; 16.5 -> 16, 22.5 -> 22.
      {150, {50, 45, 68, 60}},     {50, {16, 15, 22, 20}},
      {2, {1, 1, 1, 1}},           {3, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    const Placement at = StartPicturePlacement(c.side, c.side);
    EXPECT_EQ(at.x, c.at.x) << c.side;
    EXPECT_EQ(at.y, c.at.y) << c.side;
    EXPECT_EQ(at.w, c.at.w) << c.side;
    EXPECT_EQ(at.h, c.at.h) << c.side;
  }
}

// The whole-screen setting takes the screen's width and height; every other
// setting keeps its square.
TEST(CanvasForSetting, TheWholeScreenOrASquare) {
  struct Case {
    int setting, screenWidth, screenHeight;
    CanvasSize canvas;
  };
  const Case cases[] = {
      {-1, 1920, 1080, {1920, 1080}}, {-1, 3840, 2160, {3840, 2160}},
      {-1, 1080, 1920, {1080, 1920}}, {-1, 2, 2, {2, 2}},
      {-1, 1, 768, {600, 600}},       {-1, 40000, 1000, {600, 600}},
      {-1, 32767, 2, {32767, 2}},     {-2, 1920, 1080, {600, 600}},
      {0, 1920, 1080, {1000, 1000}},  {600, 1920, 1080, {600, 600}},
  };
  for (const Case& c : cases) {
    const CanvasSize got = CanvasForSetting(c.setting, c.screenWidth, c.screenHeight);
    EXPECT_EQ(got.Width, c.canvas.Width) << c.setting << " on " << c.screenWidth;
    EXPECT_EQ(got.Height, c.canvas.Height) << c.setting << " on " << c.screenWidth;
  }
}

// On a canvas that is not square the picture keeps the size and place it
// has on the square of the shorter side, centred, and it is never drawn
// larger than on the largest square.
TEST(StartPicturePlacement, OnAWideOrTallCanvasAsOnTheCentredSquare) {
  struct Case {
    int16_t width, height;
    Placement at;
  };
  const Case cases[] = {
      {1280, 720, {280 + 238, 216, 324, 288}},
      {720, 1280, {238, 280 + 216, 324, 288}},
      {1001, 1000, {330, 300, 450, 400}},  // the half pixel rounds down
      // Never larger than on the square of 1000.
      {1920, 1080, {460 + 330, 40 + 300, 450, 400}},
      {3840, 2160, {1420 + 330, 580 + 300, 450, 400}},
      {1200, 1200, {100 + 330, 100 + 300, 450, 400}},
  };
  for (const Case& c : cases) {
    const Placement at = StartPicturePlacement(c.width, c.height);
    EXPECT_EQ(at.x, c.at.x) << c.width << "x" << c.height;
    EXPECT_EQ(at.y, c.at.y) << c.width << "x" << c.height;
    EXPECT_EQ(at.w, c.at.w) << c.width << "x" << c.height;
    EXPECT_EQ(at.h, c.at.h) << c.width << "x" << c.height;
  }
}

TEST(MovedTooFar, MoreThanFivePixelsAlongEitherAxis) {
  const POINT start{100, 200};
  struct Case {
    int dx, dy;
    bool ends;
  };
  const Case cases[] = {
      {0, 0, false}, {5, 5, false}, {-5, -5, false}, {5, -5, false}, {-5, 5, false},
      {6, 0, true},  {-6, 0, true}, {0, 6, true},    {0, -6, true},  {6, 6, true},
      {1000, 0, true},
  };
  for (const Case& c : cases) {
    const POINT now{static_cast<int16_t>(start.x + c.dx), static_cast<int16_t>(start.y + c.dy)};
    EXPECT_EQ(MovedTooFar(start, now), c.ends) << c.dx << "," << c.dy;
  }
}

TEST(ConfigurationRequested, FirstArgumentCutToFourCharacters) {
  struct Case {
    std::vector<std::string> arguments;
    bool configuration;
  };
  const Case cases[] = {
      {{"/c"}, true},          {{"/C"}, true},         {{"-c"}, true},       {{"-C"}, true},
      {{"/C", "extra"}, true}, {{"/C extra"}, true},   {{"-c\tx"}, true},
      {{"/s"}, false},         {{"/S"}, false},        {{"-x"}, false},      {{}, false},
      {{""}, false},           {{"/c:123"}, false},    {{"/config"}, false}, {{"c"}, false},
      {{"/s", "/c"}, false},   {{"/"}, false},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += "[" + a + "]";
    EXPECT_EQ(ConfigurationRequested(c.arguments), c.configuration) << shown;
  }
}

TEST(EndsSaver, ClicksAndKeysButF5) {
  struct Case {
    UINT message;
    WPARAM wParam;
    bool ends;
  };
  const Case cases[] = {
      {WM_LBUTTONDOWN, 0, true},      {WM_RBUTTONDOWN, 0, true},  {WM_KEYDOWN, 'A', true},
      {WM_KEYDOWN, VK_SHIFT, true},   {WM_KEYDOWN, VK_ESCAPE, true},
      {WM_KEYDOWN, VK_F5, false},     {WM_MBUTTONDOWN, 0, false}, {WM_SYSKEYDOWN, VK_MENU, false},
      {WM_SYSKEYDOWN, VK_F10, false}, {WM_KEYUP, 'A', false},     {WM_LBUTTONUP, 0, false},
      {WM_MOUSEMOVE, 0, false},       {WM_CHAR, 'a', false},
  };
  for (const Case& c : cases) {
    MSG msg{};
    msg.message = c.message;
    msg.wParam = c.wParam;
    EXPECT_EQ(EndsSaver(msg), c.ends) << std::hex << c.message << " " << c.wParam;
  }
}

}  // namespace
