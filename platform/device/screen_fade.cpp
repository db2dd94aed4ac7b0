// The blend is made only when asked for and the screen or a fade's step
// changed since: a present or a shot asks once per frame; a large one is
// shared out over the row band threads. Each fade holds the frame of its
// own part of the screen (one monitor's, or all of it), so that the
// monitors' zooms fade on their own.
#include "platform/device/screen_fade.h"

#include <algorithm>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/device/linear_light.h"
#include "platform/device/row_bands.h"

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

namespace {

// One fade's blend over its rows, shared out in bands: from the held frame
// towards `now`, written to `out` (both whole screens, `width` wide).
struct FadeBlend {
  const Fade* fade;
  const uint32_t* now;
  uint32_t* out;
  int width;
  uint32_t weight;
  int bands;
};

void BlendBand(void* context, int band) {
  const FadeBlend& b = *static_cast<const FadeBlend*>(context);
  const RECT& area = b.fade->area;
  const int rows = area.bottom - area.top, columns = area.right - area.left;
  const int from = rows * band / b.bands, to = rows * (band + 1) / b.bands;
  const LinearLight& light = TheLinearLight();
  for (int j = from; j < to; ++j) {
    const uint32_t* held = b.fade->held.data() + static_cast<size_t>(j) * columns;
    const size_t at = static_cast<size_t>(area.top + j) * b.width + area.left;
    const uint32_t* now = b.now + at;
    uint32_t* out = b.out + at;
    // The pictures are mostly runs of one colour: a pixel of both like the
    // one before is that one's blend again.
    uint32_t lastHeld = ~held[0], lastNow = 0, lastOut = 0;
    for (int x = 0; x < columns; ++x) {
      if (held[x] != lastHeld || now[x] != lastNow) {
        lastHeld = held[x];
        lastNow = now[x];
        lastOut = MixLinear(light, lastHeld, lastNow, b.weight);
      }
      out[x] = lastOut;
    }
  }
}

// A band for every this many pixels of a fade: a blend at 3840 x 2160 on
// one thread takes longer than a refresh.
constexpr int64_t kPixelsPerFadeBand = 2'000'000;

}  // namespace

const uint32_t* ShownScreenPixels() {
  if (!ScreenFading()) return ScreenPixels();
  Fades& f = TheFades();
  if (f.blendChanges != f.changes || f.blendGeneration != ScreenGeneration()) {
    const uint32_t* now = ScreenPixels();
    const size_t pixels = static_cast<size_t>(f.width) * f.height;
    f.blend.resize(pixels);
    // A fade over the whole screen writes every pixel of the blend; other
    // fades blend in turn over a copy of the screen.
    const RECT& area = f.list.front().area;
    const bool whole = f.list.size() == 1 && area.left == 0 && area.top == 0 &&
                       area.right == f.width && area.bottom == f.height;
    if (!whole) std::copy(now, now + pixels, f.blend.begin());
    // In linear light, as the light of the two pictures would mix.
    for (const Fade& fade : f.list) {
      const int64_t size = int64_t{fade.area.right - fade.area.left} *
                           (fade.area.bottom - fade.area.top);
      FadeBlend blend{&fade,
                      whole ? now : f.blend.data(),
                      f.blend.data(),
                      f.width,
                      static_cast<uint32_t>(fade.step * 256 / fade.frames),
                      static_cast<int>(std::clamp<int64_t>(size / kPixelsPerFadeBand, 1,
                                                           RowBandThreads()))};
      RunRowBands(blend.bands, BlendBand, &blend);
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
