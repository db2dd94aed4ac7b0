// The cross-fade of a start-over: the blend made for each frame shown while
// it lasts, on screens of today's sizes, against the refresh it must fit in
// beside the zoom step (16.7 ms at 60 Hz). The frames are bands of colour,
// as the zoom's pictures are, or in the worst case a new colour at every
// pixel.
#include <benchmark/benchmark.h>

#include "platform/device/gdi.h"
#include "platform/device/screen_fade.h"

namespace {

// The screen as picture k: bands about 8 pixels wide, or noise.
void Paint(int width, int height, bool bands, int k) {
  uint32_t* p = const_cast<uint32_t*>(ScreenPixels());
  uint32_t noise = 1 + k;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      noise = noise * 1103515245 + 12345;
      const uint32_t v = bands ? static_cast<uint32_t>((x + k * y) / 8 + y / 11) : noise >> 8;
      p[static_cast<size_t>(y) * width + x] = (v * 0x010203u) & 0xFFFFFF;
    }
  }
}

void BM_FadeFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const bool bands = state.range(2) != 0;
  SetScreenSize(width, height);
  const HDC screen = GetDC({});
  Paint(width, height, bands, 1);
  SetScreenFadeFrames(1 << 30);
  StartScreenFade();
  Paint(width, height, bands, 2);
  for (auto _ : state) {
    // A step drew on the screen: the next frame needs a new blend.
    SetPixel(screen, 1, 1, RGB(0, 250, 0));
    AdvanceScreenFade();
    benchmark::DoNotOptimize(ShownScreenPixels());
  }
  EndScreenFade();
  ReleaseDC({}, screen);
  state.SetItemsProcessed(state.iterations() * width * height);
}
// Arguments: width, height, bands (1) or noise.
BENCHMARK(BM_FadeFrame)
    ->ArgsProduct({{1920}, {1080}, {0, 1}})
    ->ArgsProduct({{3840}, {2160}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
