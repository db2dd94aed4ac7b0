// The sampling pieces on their own: the offsets fill the pixel evenly, and a
// mean of equal colours is that colour for every channel value, so a flat
// region stays exactly its palette colour however many samples it has.
#include <gtest/gtest.h>

#include "core/supersample.h"

namespace {

TEST(Supersample, OffsetsAreTheCentresOfEqualStrips) {
  EXPECT_EQ(SampleOffset(0, 1), 0.0L);
  EXPECT_EQ(SampleOffset(0, 2), -0.25L);
  EXPECT_EQ(SampleOffset(1, 2), 0.25L);
  for (int n = 1; n <= kMostSamplesPerSide; ++n) {
    EXPECT_NEAR(static_cast<double>(SampleOffset(0, n)), -0.5 + 0.5 / n, 1e-15) << n;
    EXPECT_EQ(SampleOffset(0, n), -SampleOffset(n - 1, n)) << n;
  }
}

TEST(Supersample, MeanOfOneColourIsThatColour) {
  for (int v = 0; v < 256; ++v) {
    const auto c = static_cast<uint8_t>(v);
    LinearLightMean mean;
    for (int k = 0; k < kMostSamplesPerSide * kMostSamplesPerSide; ++k) mean.Add(c, 255 - c, c);
    uint8_t rgb[3];
    mean.Take(rgb);
    EXPECT_EQ(rgb[0], c);
    EXPECT_EQ(rgb[1], 255 - c);
  }
}

// Black and white half and half is half the light, not half the code.
TEST(Supersample, MeansInLinearLight) {
  LinearLightMean mean;
  mean.Add(0, 0, 250);
  mean.Add(250, 0, 0);
  uint8_t rgb[3];
  mean.Take(rgb);
  EXPECT_EQ(rgb[0], 184);
  EXPECT_EQ(rgb[2], 184);
  EXPECT_EQ(rgb[1], 0);
  // Take starts a new mean.
  mean.Add(10, 20, 30);
  mean.Take(rgb);
  EXPECT_EQ(rgb[0], 10);
  EXPECT_EQ(rgb[2], 30);
}

}  // namespace
