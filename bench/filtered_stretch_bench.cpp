// The smooth presentation's frame: a whole-screen canvas filtered onto the
// screen of its size at a magnification inside a cycle's (1 to 2), alone
// and, across a cycle's end, mixed with a second canvas; beside it the
// nearest-neighbour stretch of the same part that the stepped zoom draws.
// Against the 16.7 ms of a 60 Hz refresh, which the zoom's steps share.
// The canvases hold escape-time pictures as the zoom shows them (bands of
// a few pixels and more, fewer further in), or in the worst case a new
// index at every pixel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/escape_time.h"

#include "platform/device/filtered_stretch.h"
#include "platform/device/gdi.h"
#include "zoom/draw_palette.h"

namespace {

struct Scene {
  HDC screen{};
  HDC canvas[2]{};
  HBITMAP oldBitmap[2]{};
  HPALETTE palette{};
  int width, height;
  double even = 0;  // the share of canvas 0's 2x2 blocks of one index

  enum Picture { kEveryPixel, kEarly, kDeeper };

  // Canvas k of the picture: the set's edge near -0.75 + 0.1i, a quarter
  // of the set's width across or 1/64 of it, with the zoom's limits there.
  static uint8_t IndexAt(Picture picture, int w, int h, int k, int x, int y) {
    if (picture == kEveryPixel) return static_cast<uint8_t>((x * 7 + y * 3 + k) & 0xFF);
    const long double span = (picture == kEarly ? 0.75L : 0.047L) / (k + 1);
    const int16_t limit = picture == kEarly ? 135 : 400;
    const ComplexPoint c{-0.75L + span * (x - w / 2) / w, 0.1L + span * (y - h / 2) / w};
    return static_cast<uint8_t>(ColorIndexWithLimit(EscapeCountWithLimit(c, limit), limit));
  }

  Scene(int w, int h, Picture picture = kEveryPixel) : width(w), height(h) {
    SetScreenSize(w, h);
    palette = BuildDrawPalette();
    screen = GetDC({});
    for (int k = 0; k < 2; ++k) {
      canvas[k] = CreateCompatibleDC(screen);
      oldBitmap[k] = SelectObject(canvas[k], CreateCompatibleBitmap(screen, w, h));
      const HPALETTE old = SelectPalette(canvas[k], palette, FALSE);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          SetPixel(canvas[k], x, y, PALETTEINDEX(IndexAt(picture, w, h, k, x, y)));
        }
      }
      SelectPalette(canvas[k], old, FALSE);
    }
    long blocks = 0;
    for (int y = 0; y + 1 < h; ++y) {
      for (int x = 0; x + 1 < w; ++x) {
        const uint8_t a = IndexAt(picture, w, h, 0, x, y);
        blocks += a == IndexAt(picture, w, h, 0, x + 1, y) &&
                  a == IndexAt(picture, w, h, 0, x, y + 1) &&
                  a == IndexAt(picture, w, h, 0, x + 1, y + 1);
      }
    }
    even = static_cast<double>(blocks) / ((w - 1.0) * (h - 1.0));
    SelectPalette(screen, palette, FALSE);
  }
  ~Scene() {
    for (int k = 0; k < 2; ++k) {
      DeleteObject(SelectObject(canvas[k], oldBitmap[k]));
      DeleteDC(canvas[k]);
    }
    ReleaseDC({}, screen);
    DeleteDrawPalette(palette);
  }
};

// The frames move on by a little each time, as the zoom does.
void BM_Filtered(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
              static_cast<Scene::Picture>(state.range(3)));
  const bool blend = state.range(2) != 0;
  std::vector<uint32_t> window(static_cast<size_t>(scene.width) * scene.height);
  double zoom = 0.7;
  for (auto _ : state) {
    zoom = zoom > 0.55 ? zoom - 0.0007 : 0.7;
    const CanvasSampling a{scene.canvas[0], 100, zoom, 50, zoom};
    const CanvasSampling b{scene.canvas[1], 300, zoom / 2, 200, zoom / 2};
    StretchFiltered(scene.screen, 0, 0, scene.width, scene.height, a, blend ? &b : nullptr, 100);
    // The frame is drawn when a present wants it, into the backend's buffer.
    DrawScreenArea(ScreenArea{0, 0, scene.width, scene.height}, window.data(),
                   static_cast<size_t>(scene.width));
  }
  state.SetItemsProcessed(state.iterations() * scene.width * scene.height);
  state.counters["even"] = scene.even;
}
// Arguments: width, height, a mix of two canvases (1) or not, the picture.
BENCHMARK(BM_Filtered)
    ->ArgsProduct({{1920}, {1080}, {0, 1}, {Scene::kEveryPixel, Scene::kEarly, Scene::kDeeper}})
    ->ArgsProduct({{3840}, {2160}, {0, 1}, {Scene::kEveryPixel, Scene::kEarly, Scene::kDeeper}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_Nearest(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<uint32_t> window(static_cast<size_t>(scene.width) * scene.height);
  int narrow = 0;
  for (auto _ : state) {
    narrow = narrow < 500 ? narrow + 1 : 0;
    StretchBlt(scene.screen, 0, 0, scene.width, scene.height, scene.canvas[0], narrow, narrow / 2,
               scene.width - 2 * narrow, scene.height - narrow, SRCCOPY);
    DrawScreenArea(ScreenArea{0, 0, scene.width, scene.height}, window.data(),
                   static_cast<size_t>(scene.width));
  }
  state.SetItemsProcessed(state.iterations() * scene.width * scene.height);
}
BENCHMARK(BM_Nearest)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
