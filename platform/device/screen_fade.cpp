// The blend is made only when asked for and the screen or a fade's step
// changed since: a present or a shot asks once per frame. Each fade holds
// the frame of its own part of the screen (one monitor's, or all of it), so
// that the monitors' zooms fade on their own.
#include "platform/device/screen_fade.h"

#include <algorithm>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/device/linear_light.h"

namespace {

struct Fade {
  RECT area{};                  // within the screen, not empty
  std::vector<uint32_t> held;   // the area's frame faded from, row by row
  int frames = kDefaultScreenFadeFrames;
  int step = 0;                 // 0 ... frames - 1 while fading
};

struct Fades {
  std::vector<Fade> list;       // oldest first
  std::vector<uint32_t> blend;  // the screen shown now
  int width = 0, height = 0;    // the screen's when the fades began
  int framesForNext = kDefaultScreenFadeFrames;
  // What the blend was made from: none yet while blendChanges differs.
  uint64_t changes = 0;
  uint64_t blendChanges = ~uint64_t{0};
  uint64_t blendGeneration = 0;
};

Fades& TheFades() {
  static Fades fades;
  return fades;
}

// The screen changed size under the fades: nothing of the held frames fits.
bool Fits(const Fades& f) {
  return f.width == ScreenPixelWidth() && f.height == ScreenPixelHeight();
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

void StartScreenFade() {
  StartScreenFade(RECT{0, 0, static_cast<int16_t>(ScreenPixelWidth()),
                       static_cast<int16_t>(ScreenPixelHeight())});
}

void StartScreenFade(const RECT& part) {
  Fades& f = TheFades();
  const int width = ScreenPixelWidth(), height = ScreenPixelHeight();
  const RECT area{std::max<int16_t>(part.left, 0), std::max<int16_t>(part.top, 0),
                  static_cast<int16_t>(std::min<int>(part.right, width)),
                  static_cast<int16_t>(std::min<int>(part.bottom, height))};
  if (area.right <= area.left || area.bottom <= area.top) return;
  if (!f.list.empty() && !Fits(f)) EndScreenFade();
  const uint32_t* shown = ShownScreenPixels();
  Fade fade;
  fade.area = area;
  fade.frames = f.framesForNext;
  for (int y = area.top; y < area.bottom; ++y) {
    const uint32_t* row = shown + static_cast<size_t>(y) * width;
    fade.held.insert(fade.held.end(), row + area.left, row + area.right);
  }
  // A fade within this one's part goes on in this one, from its blend.
  std::erase_if(f.list, [&area](const Fade& old) { return Inside(old.area, area); });
  f.list.push_back(std::move(fade));
  f.width = width;
  f.height = height;
  ++f.changes;
}

void SetScreenFadeFrames(int frames) { TheFades().framesForNext = std::max(frames, 1); }

bool ScreenFading() {
  Fades& f = TheFades();
  if (!f.list.empty() && !Fits(f)) EndScreenFade();
  return !f.list.empty();
}

bool ScreenFadingIn(const RECT& part) {
  if (!ScreenFading()) return false;
  return std::any_of(TheFades().list.begin(), TheFades().list.end(), [&part](const Fade& fade) {
    return fade.area.left < part.right && part.left < fade.area.right &&
           fade.area.top < part.bottom && part.top < fade.area.bottom;
  });
}

void AdvanceScreenFade() {
  Fades& f = TheFades();
  if (f.list.empty()) return;
  for (Fade& fade : f.list) ++fade.step;
  std::erase_if(f.list, [](const Fade& fade) { return fade.step >= fade.frames; });
  ++f.changes;
  if (f.list.empty()) EndScreenFade();
}

const uint32_t* ShownScreenPixels() {
  if (!ScreenFading()) return ScreenPixels();
  Fades& f = TheFades();
  if (f.blendChanges != f.changes || f.blendGeneration != ScreenGeneration()) {
    const uint32_t* now = ScreenPixels();
    f.blend.assign(now, now + static_cast<size_t>(f.width) * f.height);
    // In linear light, as the light of the two pictures would mix.
    const LinearLight& light = TheLinearLight();
    for (const Fade& fade : f.list) {
      const auto weight = static_cast<uint32_t>(fade.step * 256 / fade.frames);
      const uint32_t* held = fade.held.data();
      for (int y = fade.area.top; y < fade.area.bottom; ++y) {
        uint32_t* row = f.blend.data() + static_cast<size_t>(y) * f.width;
        for (int x = fade.area.left; x < fade.area.right; ++x, ++held) {
          row[x] = MixLinear(light, *held, row[x], weight);
        }
      }
    }
    f.blendChanges = f.changes;
    f.blendGeneration = ScreenGeneration();
  }
  return f.blend.data();
}

void EndScreenFade() {
  Fades& f = TheFades();
  // The held frames go: a fade is rare, and 4K frames are 33 MB each.
  std::vector<Fade>().swap(f.list);
  std::vector<uint32_t>().swap(f.blend);
  ++f.changes;
}
