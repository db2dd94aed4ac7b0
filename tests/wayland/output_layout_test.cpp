// The outputs' parts of the saver's screen: side by side in real pixels,
// the primary (the first listed) on the left, the others in the desktop's
// order from the left, and nothing beyond what screen coordinates can hold.
#include <gtest/gtest.h>

#include <string>

#include "platform/wayland/output_layout.h"

namespace {

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

TEST(OutputLayoutTest, PrimaryOnTheLeftThenTheDesktopsOrder) {
  struct Case {
    const char* what;
    std::vector<LaidOutput> outputs;  // the compositor's order
    std::vector<std::string> parts;   // in that order
    std::vector<size_t> order;        // the monitors, the primary first
    int width, height;
  } cases[] = {
      {"one output", {{0, 0, 1280, 800}}, {"0,0-1280,800"}, {0}, 1280, 800},
      {"two side by side, tops aligned",
       {{0, 0, 1280, 800}, {1280, 0, 1024, 768}},
       {"0,0-1280,800", "1280,0-2304,768"}, {0, 1}, 2304, 800},
      {"the primary right of the other in the desktop is still first",
       {{1024, 0, 1280, 800}, {0, 0, 1024, 768}},
       {"0,0-1280,800", "1280,0-2304,768"}, {0, 1}, 2304, 800},
      {"the others by logical x, then y, not as listed",
       {{0, 0, 100, 50}, {3000, 0, 200, 60}, {1000, 500, 300, 70}, {1000, 0, 400, 80}},
       {"0,0-100,50", "800,0-1000,60", "500,0-800,70", "100,0-500,80"}, {0, 3, 2, 1}, 1000, 80},
      {"scale 2 at logical 1280 is its 2560 real pixels",
       {{0, 0, 1280, 800}, {1280, 0, 2560, 1600}},
       {"0,0-1280,800", "1280,0-3840,1600"}, {0, 1}, 3840, 1600},
      {"an output without a size yet has no part",
       {{0, 0, 1280, 800}, {1280, 0, 0, 0}, {2304, 0, 640, 480}},
       {"0,0-1280,800", "0,0-0,0", "1280,0-1920,480"}, {0, 2}, 1920, 800},
      {"beyond 32767 columns an output is left out",
       {{0, 0, 16000, 100}, {16000, 0, 16000, 100}, {32000, 0, 1000, 100}, {33000, 0, 767, 90}},
       {"0,0-16000,100", "16000,0-32000,100", "0,0-0,0", "32000,0-32767,90"}, {0, 1, 3}, 32767,
       100},
  };
  for (const Case& c : cases) {
    const OutputLayout layout = LayOutOutputs(c.outputs);
    std::vector<std::string> parts;
    for (const RECT& r : layout.Parts) parts.push_back(Text(r));
    EXPECT_EQ(parts, c.parts) << c.what;
    EXPECT_EQ(layout.Order, c.order) << c.what;
    EXPECT_EQ(layout.Width, c.width) << c.what;
    EXPECT_EQ(layout.Height, c.height) << c.what;
  }
}

TEST(OutputLayoutTest, NoOutputsNoScreen) {
  const OutputLayout layout = LayOutOutputs({});
  EXPECT_EQ(layout.Width, 0);
  EXPECT_TRUE(layout.Order.empty());
}

}  // namespace
