// The cross-fade of a start-over: the blend made for each frame shown while
// it lasts, on screens of today's sizes, against the refresh it must fit in
// beside the zoom step (16.7 ms at 60 Hz).
#include <benchmark/benchmark.h>

#include "platform/device/gdi.h"
#include "platform/device/screen_fade.h"

namespace {

void BM_FadeFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  SetScreenSize(width, height);
  const HDC screen = GetDC({});
  SetPixel(screen, 0, 0, RGB(250, 20, 0));
  SetScreenFadeFrames(1 << 30);
  StartScreenFade();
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
BENCHMARK(BM_FadeFrame)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
