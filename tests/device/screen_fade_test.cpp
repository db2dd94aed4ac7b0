// The cross-fade between what was shown and what the device draws: only the
// shown pixels blend, step by step and in linear light, and the device's
// screen stays its own.
#include <gtest/gtest.h>

#include <cmath>

#include "device_fixture.h"
#include "platform/device/linear_light.h"
#include "platform/device/screen_fade.h"

namespace {

using ScreenFadeTest = DeviceTest;

double ToLinear(int byte) {
  const double s = byte / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t rgb) {
  return 0.2126 * ToLinear((rgb >> 16) & 0xFF) + 0.7152 * ToLinear((rgb >> 8) & 0xFF) +
         0.0722 * ToLinear(rgb & 0xFF);
}

double ToSrgb(double l) {
  return 255 * (l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055);
}

// Each channel of `rgb` against the linear-light mix of the same channel of
// `from` and `to` at `weight` of 256, to a step of the byte.
void ExpectMix(uint32_t rgb, uint32_t from, uint32_t to, int weight) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const double mixed = ToLinear((from >> shift) & 0xFF) * (256 - weight) / 256 +
                         ToLinear((to >> shift) & 0xFF) * weight / 256;
    EXPECT_NEAR(static_cast<double>((rgb >> shift) & 0xFF), ToSrgb(mixed), 1.0)
        << std::hex << "0x" << rgb << " from 0x" << from << " to 0x" << to << std::dec
        << " at " << weight;
  }
}

TEST(LinearLightTest, EveryByteComesBackAndTheCurveRises) {
  const LinearLight& light = TheLinearLight();
  for (int s = 0; s < 256; ++s) {
    EXPECT_EQ(LinearToSrgb(light, light.fromSrgb[s]), s) << s;
    if (s > 0) {
      EXPECT_GT(light.fromSrgb[s], light.fromSrgb[s - 1]) << s;
    }
  }
  EXPECT_EQ(light.fromSrgb[255], kLinearMax);
  EXPECT_EQ(LinearToSrgb(light, kLinearMax), 255);
}

TEST_F(ScreenFadeTest, BlendsFromTheHeldFrameOverItsFramesInLinearLight) {
  const uint32_t from = 0xC80064, to = 0x00C814;
  SetPixel(screen, 0, 0, RGB(200, 0, 100));
  SetScreenFadeFrames(4);
  StartScreenFade();
  SetPixel(screen, 0, 0, RGB(0, 200, 20));
  ASSERT_TRUE(ScreenFading());
  for (int weight : {0, 64, 128, 192}) {
    ExpectMix(ShownScreenPixels()[0], from, to, weight);
    EXPECT_EQ(ScreenPixels()[0], to) << "the device's own pixel";
    AdvanceScreenFade();
  }
  EXPECT_FALSE(ScreenFading());
  EXPECT_EQ(ShownScreenPixels(), ScreenPixels());
}

// Halfway, the light of the shown pixel is the mean of the two pictures'
// light: within 2% for the palette's hues against one another and black.
TEST_F(ScreenFadeTest, HalfwayTheLuminanceIsTheMeanOfBoth) {
  const uint32_t pairs[][2] = {{0xFA0000, 0x0000FA},  // red to blue
                               {0xFAFA00, 0x000000},  // yellow to black
                               {0x00FAFA, 0xFA00FA},  // cyan to magenta
                               {0xFA1400, 0x00FA00}};
  for (const auto& pair : pairs) {
    SetPixel(screen, 0, 0, RGB((pair[0] >> 16) & 0xFF, (pair[0] >> 8) & 0xFF, pair[0] & 0xFF));
    SetScreenFadeFrames(2);
    StartScreenFade();
    SetPixel(screen, 0, 0, RGB((pair[1] >> 16) & 0xFF, (pair[1] >> 8) & 0xFF, pair[1] & 0xFF));
    AdvanceScreenFade();
    const double mean = (Luminance(pair[0]) + Luminance(pair[1])) / 2;
    EXPECT_NEAR(Luminance(ShownScreenPixels()[0]), mean, 0.02 * mean)
        << std::hex << pair[0] << " to " << pair[1];
    EndScreenFade();
  }
}

TEST_F(ScreenFadeTest, ANewStartGoesOnFromTheBlendShown) {
  SetPixel(screen, 0, 0, RGB(0, 0, 0));
  SetScreenFadeFrames(2);
  StartScreenFade();
  SetPixel(screen, 0, 0, RGB(200, 200, 200));
  AdvanceScreenFade();
  const uint32_t half = ShownScreenPixels()[0];
  ExpectMix(half, 0x000000, 0xC8C8C8, 128);
  StartScreenFade();
  SetPixel(screen, 0, 0, RGB(0, 0, 0));
  EXPECT_EQ(ShownScreenPixels()[0], half);
  AdvanceScreenFade();
  ExpectMix(ShownScreenPixels()[0], half, 0x000000, 128);
}

TEST_F(ScreenFadeTest, ANewScreenSizeOrAnEmptyScreenEndsOrSkipsIt) {
  StartScreenFade();
  SetScreenSize(16, 8);
  EXPECT_FALSE(ScreenFading());
  SetScreenSize(0, 0);
  StartScreenFade();
  EXPECT_FALSE(ScreenFading());
}

}  // namespace

namespace {

// Two monitors' parts of the screen fade on their own: a fade of the left
// part leaves the right one the device's, a fade begun later on the right
// runs its own steps, and a fade of the whole screen takes over both.
TEST_F(ScreenFadeTest, APartFadesOnItsOwn) {
  const RECT left{0, 0, 16, 24}, right{16, 0, 32, 24};
  const uint32_t from = 0xC80064, to = 0x00C814;
  SetPixel(screen, 1, 1, RGB(200, 0, 100));
  SetPixel(screen, 20, 1, RGB(200, 0, 100));
  SetScreenFadeFrames(4);
  StartScreenFade(left);
  SetPixel(screen, 1, 1, RGB(0, 200, 20));
  SetPixel(screen, 20, 1, RGB(0, 200, 20));
  const auto shown = [](int x) { return ShownScreenPixels()[1 * 32 + x]; };
  EXPECT_EQ(shown(20), to) << "the right part is not fading";
  AdvanceScreenFade();
  ExpectMix(shown(1), from, to, 64);
  StartScreenFade(right);  // from what the right part shows now: `to`
  SetPixel(screen, 20, 1, RGB(200, 0, 100));
  AdvanceScreenFade();
  ExpectMix(shown(1), from, to, 128);
  ExpectMix(shown(20), to, from, 64);
  AdvanceScreenFade();
  AdvanceScreenFade();
  EXPECT_EQ(shown(1), to) << "the left fade has ended";
  ExpectMix(shown(20), to, from, 192);
  ASSERT_TRUE(ScreenFading());
  StartScreenFade();
  EXPECT_EQ(shown(1), to);
  SetPixel(screen, 1, 1, RGB(200, 0, 100));
  for (int i = 0; i < 4; ++i) AdvanceScreenFade();
  EXPECT_FALSE(ScreenFading()) << "the whole screen's fade took the right one's place";
  EXPECT_EQ(shown(1), from);
}

}  // namespace
