// The smooth presentation's frame: a whole-screen canvas filtered onto the
// screen of its size at a magnification inside a cycle's (1 to 2), alone
// and, across a cycle's end, mixed with a second canvas; beside it the
// nearest-neighbour stretch of the same part that the stepped zoom draws.
// Against the 16.7 ms of a 60 Hz refresh, which the zoom's steps share.
#include <benchmark/benchmark.h>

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

  Scene(int w, int h) : width(w), height(h) {
    SetScreenSize(w, h);
    palette = BuildDrawPalette();
    screen = GetDC({});
    for (int k = 0; k < 2; ++k) {
      canvas[k] = CreateCompatibleDC(screen);
      oldBitmap[k] = SelectObject(canvas[k], CreateCompatibleBitmap(screen, w, h));
      const HPALETTE old = SelectPalette(canvas[k], palette, FALSE);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          SetPixel(canvas[k], x, y, PALETTEINDEX(static_cast<WORD>((x * 7 + y * 3 + k) & 0xFF)));
        }
      }
      SelectPalette(canvas[k], old, FALSE);
    }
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
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const bool blend = state.range(2) != 0;
  double zoom = 0.7;
  for (auto _ : state) {
    zoom = zoom > 0.55 ? zoom - 0.0007 : 0.7;
    const CanvasSampling a{scene.canvas[0], 100, zoom, 50, zoom};
    const CanvasSampling b{scene.canvas[1], 300, zoom / 2, 200, zoom / 2};
    StretchFiltered(scene.screen, 0, 0, scene.width, scene.height, a, blend ? &b : nullptr, 100);
  }
  state.SetItemsProcessed(state.iterations() * scene.width * scene.height);
}
BENCHMARK(BM_Filtered)
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1})
    ->Unit(benchmark::kMillisecond);

void BM_Nearest(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  int narrow = 0;
  for (auto _ : state) {
    narrow = narrow < 500 ? narrow + 1 : 0;
    StretchBlt(scene.screen, 0, 0, scene.width, scene.height, scene.canvas[0], narrow, narrow / 2,
               scene.width - 2 * narrow, scene.height - narrow, SRCCOPY);
  }
  state.SetItemsProcessed(state.iterations() * scene.width * scene.height);
}
BENCHMARK(BM_Nearest)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
