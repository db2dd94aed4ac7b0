// The RGB screen as the display backends and tests see it.
#include "platform/device/device_state.h"
#include "platform/device/filtered_stretch.h"
#include "platform/device/screen_stretch.h"

using namespace device;

// Sets the size of the screen and hands its pixels and change list to whoever shows them. A resize
// also bumps the generation, drops the stretches and the filtered frame, and marks the whole new
// screen as changed. Reading the pixels settles the screen first.
void SetScreenSize(int width, int height) {
  Device& d = TheDevice();
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide ||
      !MakeSurface(d.screen, width, height, PixelFormat::Rgb32)) {
    // A refused size or a failed allocation leaves an empty screen.
    MakeSurface(d.screen, 0, 0, PixelFormat::Rgb32);
  }
  ++d.screenGeneration;
  for (ScreenStretch& stretch : d.stretches) stretch.shown = stretch.pending = false;
  DropFilteredFrame();
  d.screenChanges.Clear();
  d.screenChanges.Add(0, 0, d.screen.width, d.screen.height, d.screen.width, d.screen.height);
}

int ScreenPixelWidth() { return TheDevice().screen.width; }
int ScreenPixelHeight() { return TheDevice().screen.height; }
const uint32_t* ScreenPixels() {
  SettleScreen();
  return TheDevice().screen.rgb.data();
}
uint64_t ScreenGeneration() { return TheDevice().screenGeneration; }
uint64_t ScreenRepeats() { return TheDevice().screenRepeats; }

ScreenChanges TakeScreenChanges() {
  ScreenChanges& changes = TheDevice().screenChanges;
  // Copied before Clear, because `changes` refers to the device's own list.
  const ScreenChanges taken = changes;
  changes.Clear();
  return taken;
}
