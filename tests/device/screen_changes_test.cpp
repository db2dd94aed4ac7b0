// What a backend copies at a present: the areas the device reports must hold
// every pixel drawn since the last present, and stay few and small.
#include <gtest/gtest.h>

#include <vector>

#include "device_fixture.h"
#include "platform/device/screen_changes.h"

// Found by argument lookup, so beside ScreenArea in the global namespace.
static bool operator==(const ScreenArea& a, const ScreenArea& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

static void PrintTo(const ScreenArea& a, std::ostream* out) {
  *out << a.x << "," << a.y << " " << a.width << "x" << a.height;
}

namespace {

struct Box {
  long long x0, y0, x1, y1;
};

std::vector<ScreenArea> AreasOf(const ScreenChanges& changes) {
  std::vector<ScreenArea> areas;
  for (int i = 0; i < changes.Count(); ++i) areas.push_back(changes[i]);
  return areas;
}

TEST(ScreenChangesTest, KeepsFewRectanglesThatCoverEveryDrawing) {
  struct Case {
    const char* what;
    std::vector<Box> drawn;
    std::vector<ScreenArea> kept;
  };
  const Case cases[] = {
      {"the same canvas each step", {{10, 10, 50, 50}, {10, 10, 50, 50}, {20, 20, 30, 30}},
       {{10, 10, 40, 40}}},
      {"clipped to the screen; nothing left is nothing", {{-5, -5, 3, 4}, {100, 0, 120, 5}},
       {{0, 0, 3, 4}}},
      {"a text line apart from the canvas", {{10, 10, 50, 50}, {10, 70, 60, 86}},
       {{10, 10, 40, 40}, {10, 70, 50, 16}}},
      {"side by side joins", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {"corner to corner stays apart", {{0, 0, 10, 10}, {10, 10, 20, 20}},
       {{0, 0, 10, 10}, {10, 10, 10, 10}}},
      {"a grown one swallows the next",
       {{0, 0, 10, 10}, {30, 0, 40, 10}, {5, 0, 35, 10}},
       {{0, 0, 40, 10}}},
      {"full: the new one joins where it grows least",
       {{0, 0, 2, 2}, {20, 0, 22, 2}, {40, 0, 42, 2}, {60, 0, 62, 2}, {60, 40, 62, 42}},
       {{0, 0, 2, 2}, {20, 0, 2, 2}, {40, 0, 2, 2}, {60, 0, 2, 42}}},
  };
  for (const Case& c : cases) {
    ScreenChanges changes;
    for (const Box& b : c.drawn) changes.Add(b.x0, b.y0, b.x1, b.y1, 100, 90);
    EXPECT_EQ(AreasOf(changes), c.kept) << c.what;
  }
}

class ScreenChangesDeviceTest : public DeviceTest {};

// Showing only the taken areas of the new screen over the picture shown
// before must give the new screen, whatever was drawn and wherever.
TEST_F(ScreenChangesDeviceTest, TakenAreasHoldEveryPixelDrawnOnTheScreen) {
  SetScreenSize(64, 48);
  EXPECT_EQ(AreasOf(TakeScreenChanges()), (std::vector<ScreenArea>{{0, 0, 64, 48}}));
  EXPECT_EQ(TakeScreenChanges().Count(), 0);

  const int w = ScreenPixelWidth();
  const int h = ScreenPixelHeight();
  std::vector<uint32_t> shown(ScreenPixels(), ScreenPixels() + w * h);
  const auto present = [&] {
    const ScreenChanges changes = TakeScreenChanges();
    for (int i = 0; i < changes.Count(); ++i) {
      const ScreenArea& a = changes[i];
      for (int y = a.y; y < a.y + a.height; ++y) {
        for (int x = a.x; x < a.x + a.width; ++x) shown[y * w + x] = ScreenPixels()[y * w + x];
      }
    }
    return changes.Count();
  };

  HDC canvas = Canvas(8, 8, {}, 200);
  SelectPalette(screen, grey, FALSE);
  RealizePalette(screen);
  StretchBlt(screen, 10, 5, 30, 30, canvas, 0, 0, 8, 8, SRCCOPY);  // a step's stretch
  StretchBlt(screen, 50, 40, 30, 30, canvas, 0, 0, 8, 8, SRCCOPY);  // off the edge
  SetBkColor(screen, RGB(0, 0, 0));
  SetTextColor(screen, RGB(255, 255, 255));
  TextOut(screen, 2, 38, "Saved", 5);
  SetPixel(screen, 63, 0, RGB(1, 2, 3));
  SelectObject(screen, GetStockObject(WHITE_BRUSH));
  Rectangle(screen, 45, 2, 60, 12);
  EXPECT_GT(present(), 0);
  EXPECT_EQ(shown, std::vector<uint32_t>(ScreenPixels(), ScreenPixels() + w * h));

  // Drawing into a canvas changes nothing on the screen.
  SetPixel(canvas, 1, 1, PALETTEINDEX(3));
  EXPECT_EQ(present(), 0);
}

}  // namespace
