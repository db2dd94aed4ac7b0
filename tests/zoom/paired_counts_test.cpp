// The exact arithmetic counts two points at a time; an arithmetic that
// counts them one by one must give the same images, buffers and limits, to
// the byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <typeinfo>

#include "platform/services/services.h"
#include "scripted_engine.h"

namespace {

// The exact arithmetic's counts, one point at a time, with the calls counted.
class TableCounted : public ZoomEngine {
 public:
  explicit TableCounted(const EngineSetup& setup) : ZoomEngine(setup) { UseArithmetic(single_); }
  long Calls = 0;

 private:
  OneByOneArithmetic single_{[this](ComplexPoint point, int32_t limit) -> int32_t {
    ++Calls;
    return EscapeCountWithLimit(point, static_cast<int16_t>(limit));
  }};
};

template <class EngineType>
struct Engine {
  Engine(int16_t width, int16_t height) : engine(TestSetup(width, 800, 600, height)) {
    MakeEngineCanvases(engine);
  }
  ~Engine() { ReleaseEngineCanvases(engine); }
  EngineType engine;
};

using PairedCountsTest = EngineTest;

// Whatever the compiler, an engine counts with the paired exact arithmetic
// unless another is plugged in.
TEST_F(PairedCountsTest, AnEngineCountsWithTheExactArithmetic) {
  ZoomEngine plain(TestSetup(16));
  const PlaneArithmetic& exact = plain.Arithmetic();
  EXPECT_EQ(typeid(exact), typeid(ExactArithmetic));
  TableCounted counted(TestSetup(16));
  const PlaneArithmetic& single = counted.Arithmetic();
  EXPECT_EQ(typeid(single), typeid(OneByOneArithmetic));
}

// Returns an empty string when the two canvases agree, else the first pixel
// that differs.
std::string CanvasDifference(HDC a, HDC b, int width, int height) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (GetPixel(a, x, y) != GetPixel(b, x, y)) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return {};
}

TEST_F(PairedCountsTest, WholeCyclesMatchCountingOneByOne) {
  // An even and an odd side (whose last row is a pair's single), through
  // the six scheduled cycles and tuned ones after them; and a canvas wide
  // enough that the paired counts are shared out over the counting threads
  // while the single ones are made in order on one.
  const struct {
    int16_t width, height;
  } cases[] = {{64, 64}, {61, 61}, {1280, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Engine<ZoomEngine> paired(c.width, c.height);
    Engine<TableCounted> single(c.width, c.height);
    ZoomEngine& p = paired.engine;
    TableCounted& s = single.engine;
    EXPECT_EQ(p.Arithmetic().SharesCounts(c.width), c.width > 1249);
    DrawTargetView(p, 60);
    DrawTargetView(s, 60);
    // Both engines draw the same random spots.
    auto run = [](ZoomEngine& w, void (ZoomEngine::*operation)()) {
      UseSeedReadings(static_cast<uint32_t>(100 + w.ZoomCount));
      (w.*operation)();
    };
    run(p, &ZoomEngine::StartZoom);
    run(s, &ZoomEngine::StartZoom);
    bool tuned = false;
    int steps = 0;
    while (p.ZoomCount < 10) {
      const int16_t cycle = p.ZoomCount;
      run(p, &ZoomEngine::ZoomStep);
      run(s, &ZoomEngine::ZoomStep);
      ++steps;
      SCOPED_TRACE(testing::Message() << "step " << steps << ", cycle " << p.ZoomCount);
      ASSERT_EQ(p.ZoomCount, s.ZoomCount);
      ASSERT_EQ(p.MaxIterations, s.MaxIterations);
      ASSERT_EQ(p.AutoTune, s.AutoTune);
      ASSERT_EQ(p.ColumnColors, s.ColumnColors);
      ASSERT_EQ(p.PrevColumnColors, s.PrevColumnColors);
      // Each pixel of a cycle's image is written once, before the image is
      // promoted.
      if (p.ZoomCount != cycle) {
        ASSERT_EQ(CanvasDifference(p.CurrentCanvas, s.CurrentCanvas, c.width, c.height), "");
      }
      if (p.ZoomCount > 6 && p.MaxIterations != 135) tuned = true;
    }
    EXPECT_EQ(p.TargetView.XLow, s.TargetView.XLow);
    EXPECT_EQ(p.TargetView.YLow, s.TargetView.YLow);
    EXPECT_TRUE(tuned) << "no cycle tuned its limit";
    EXPECT_GT(s.Calls, steps * (c.height / 2));
  }
}

TEST_F(PairedCountsTest, ARowCountedBeforeItsPairTunedIsCountedUnderTheNewLimit) {
  // Row 0 reaches the limit 50 and tunes it; row 2, counted with it, had
  // stopped at 50 too. Its true count lies below the new limit in the first
  // column and above it in the second.
  const struct {
    long double re;
    long double yLow;
    int16_t newLimit;
    int16_t secondRowCount;
  } cases[] = {{-0.75L, -0.05L, 525, 69}, {-0.747L, -0.1L, 307, 307}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "column at " << static_cast<double>(c.re));
    ZoomEngine paired(TestSetup(14));
    TableCounted single(TestSetup(14));
    for (ZoomEngine* w :
         {static_cast<ZoomEngine*>(&paired), static_cast<ZoomEngine*>(&single)}) {
      w->TargetView = {c.re, c.re + 1, c.yLow, c.yLow + 1};
      w->StepY = 0.002L;
      w->MaxIterations = 50;
      w->AutoTune = 1;
      w->CountColumn(0, true);
    }
    EXPECT_EQ(paired.MaxIterations, c.newLimit);
    EXPECT_EQ(single.MaxIterations, c.newLimit);
    EXPECT_EQ(paired.AutoTune, 0);
    EXPECT_EQ(paired.ColumnColors, single.ColumnColors);
    EXPECT_EQ(paired.ColumnColors[0], ColorIndexWithLimit(50, c.newLimit));
    EXPECT_EQ(paired.ColumnColors[1], ColorIndexWithLimit(c.secondRowCount, c.newLimit));
  }
}

}  // namespace
