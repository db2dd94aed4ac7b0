// The blend is made only when asked for and the screen or the step changed
// since: a present or a shot asks once per frame.
#include "platform/device/screen_fade.h"

#include <algorithm>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/device/linear_light.h"

namespace {

struct Fade {
  std::vector<uint32_t> held;   // the frame faded from
  std::vector<uint32_t> blend;  // the frame shown now
  int width = 0, height = 0;
  int frames = kDefaultScreenFadeFrames;  // of the fade in progress
  int framesForNext = kDefaultScreenFadeFrames;
  int step = 0;                 // 0 ... frames - 1 while fading
  bool on = false;
  // What the blend was made from: no blend yet when blendStep < 0.
  uint64_t blendGeneration = 0;
  int blendStep = -1;
};

Fade& TheFade() {
  static Fade fade;
  return fade;
}

// The screen changed size under the fade: nothing of the held frame fits.
bool Fits(const Fade& f) {
  return f.width == ScreenPixelWidth() && f.height == ScreenPixelHeight();
}

}  // namespace

void StartScreenFade() {
  Fade& f = TheFade();
  const size_t pixels = static_cast<size_t>(ScreenPixelWidth()) * ScreenPixelHeight();
  if (pixels == 0) return;
  const uint32_t* shown = ShownScreenPixels();
  f.held.assign(shown, shown + pixels);
  f.width = ScreenPixelWidth();
  f.height = ScreenPixelHeight();
  f.frames = f.framesForNext;
  f.step = 0;
  f.on = true;
  f.blendStep = -1;
}

void SetScreenFadeFrames(int frames) { TheFade().framesForNext = std::max(frames, 1); }

bool ScreenFading() {
  Fade& f = TheFade();
  if (f.on && !Fits(f)) EndScreenFade();
  return f.on;
}

void AdvanceScreenFade() {
  Fade& f = TheFade();
  if (!f.on) return;
  if (++f.step >= f.frames) EndScreenFade();
}

const uint32_t* ShownScreenPixels() {
  if (!ScreenFading()) return ScreenPixels();
  Fade& f = TheFade();
  if (f.blendStep != f.step || f.blendGeneration != ScreenGeneration()) {
    const size_t pixels = f.held.size();
    f.blend.resize(pixels);
    const uint32_t* now = ScreenPixels();
    const auto weight = static_cast<uint32_t>(f.step * 256 / f.frames);
    // In linear light, as the light of the two pictures would mix.
    const LinearLight& light = TheLinearLight();
    for (size_t i = 0; i < pixels; ++i) f.blend[i] = MixLinear(light, f.held[i], now[i], weight);
    f.blendStep = f.step;
    f.blendGeneration = ScreenGeneration();
  }
  return f.blend.data();
}

void EndScreenFade() {
  Fade& f = TheFade();
  f.on = false;
  f.blendStep = -1;
  // The held frames go: a fade is rare, and 4K frames are 33 MB each.
  std::vector<uint32_t>().swap(f.held);
  std::vector<uint32_t>().swap(f.blend);
}
