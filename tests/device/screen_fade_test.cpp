// The cross-fade between what was shown and what the device draws: only the
// shown pixels blend, step by step, and the device's screen stays its own.
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "platform/device/screen_fade.h"

namespace {

using ScreenFadeTest = DeviceTest;

TEST_F(ScreenFadeTest, BlendsFromTheHeldFrameOverItsFrames) {
  SetPixel(screen, 0, 0, RGB(200, 0, 100));
  SetScreenFadeFrames(4);
  StartScreenFade();
  SetPixel(screen, 0, 0, RGB(0, 200, 20));
  SetPixel(screen, 1, 0, RGB(1, 2, 3));  // unchanged from nothing but black
  ASSERT_TRUE(ScreenFading());
  // 0x00RRGGBB at weights 0, 64, 128 and 192 of 256 for the new frame.
  const uint32_t expected[] = {0xC80064, 0x963250, 0x64643C, 0x329628};
  for (uint32_t want : expected) {
    EXPECT_EQ(ShownScreenPixels()[0], want);
    EXPECT_EQ(ScreenPixels()[0], 0x00C814u) << "the device's own pixel";
    AdvanceScreenFade();
  }
  EXPECT_FALSE(ScreenFading());
  EXPECT_EQ(ShownScreenPixels(), ScreenPixels());
}

TEST_F(ScreenFadeTest, ANewStartGoesOnFromTheBlendShown) {
  SetPixel(screen, 0, 0, RGB(0, 0, 0));
  SetScreenFadeFrames(2);
  StartScreenFade();
  SetPixel(screen, 0, 0, RGB(200, 200, 200));
  AdvanceScreenFade();
  EXPECT_EQ(ShownScreenPixels()[0], 0x646464u);
  StartScreenFade();
  SetPixel(screen, 0, 0, RGB(0, 0, 0));
  EXPECT_EQ(ShownScreenPixels()[0], 0x646464u);
  AdvanceScreenFade();
  EXPECT_EQ(ShownScreenPixels()[0], 0x323232u);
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
