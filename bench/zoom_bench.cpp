// The zoom step at the largest side, 1000 pixels, in three settings:
//   - every computed point reaching the limit 1000 (a view inside the main
//     cardioid, no tuning), to compare the column and fill passes with the
//     bare cost of their 500 x 999 iterations;
//   - a real zoom from a picture of the whole set, once tuning has run;
//   - the screen part alone;
//   - the refreshes of a whole-screen canvas at 1920x1080 and 3840x2160.
// A counting operator new shows that the engine allocates nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include "bench/all_inside.h"
#include "core/escape_time.h"
#include "platform/device/buffer_memory.h"
#include "platform/device/gdi.h"
#include "platform/services/services.h"
#include "zoom/draw_palette.h"
#include "zoom/engine_canvases.h"
#include "zoom/zoom_engine.h"
#include "zoom/zoom_pace.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The counting operator new above takes its memory from malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int16_t kSide = 1000;
constexpr int16_t kLimit = 1000;
using Clock = std::chrono::steady_clock;

// The core's loop compiled here on its own, without the engine around it.
[[gnu::noinline]] int16_t BareLoop(ComplexPoint c, int16_t limit) {
  return EscapeCountWithLimit(c, limit);
}

// Nanoseconds per iteration of the bare loop on this machine now: the best
// of a few rounds, so that a noisy neighbour does not inflate it.
double BareNanosecondsPerIteration() {
  double best = 1e9;
  for (int round = 0; round < 7; ++round) {
    const auto start = Clock::now();
    for (int k = 0; k < 500; ++k) {
      ComplexPoint point{-0.1L, 0.1L};
      benchmark::DoNotOptimize(point);
      benchmark::DoNotOptimize(BareLoop(point, kLimit));
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    best = std::min(best, ns / (500.0 * (kLimit - 1)));
  }
  return best;
}

double Median(std::vector<double>& values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// The screen and the palette come before the engine's canvases.
ZoomEngine::EngineSetup MakeScreenAndPalette(int16_t screenWidth, int16_t screenHeight) {
  SetScreenSize(screenWidth, screenHeight);
  return {kSide, screenWidth, screenHeight, BuildDrawPalette()};
}

// The engine with its canvases and the palette, on a screen of the given size.
struct Engine {
  Engine(int16_t screenWidth, int16_t screenHeight)
      : engine(MakeScreenAndPalette(screenWidth, screenHeight)) {
    MakeEngineCanvases(engine);
  }
  ~Engine() {
    ReleaseEngineCanvases(engine);
    DeleteDrawPalette(engine.DrawPalette);
  }
  ZoomEngine engine;
};

// Times each step and reports the median and the allocations made inside
// the steps themselves (the benchmark's own bookkeeping is left out).
template <class Step>
void TimeSteps(benchmark::State& state, Step step) {
  std::vector<double> times;
  times.reserve(static_cast<size_t>(state.max_iterations));
  // The device's stretch grows scratch tables of its own on first use; the
  // first step is run apart so that its count shows separately.
  const long warmUpBefore = g_allocations.load(std::memory_order_relaxed);
  step();
  state.counters["allocations_first_step"] =
      static_cast<double>(g_allocations.load(std::memory_order_relaxed) - warmUpBefore);
  long allocations = 0;
  for (auto _ : state) {
    const long allocationsBefore = g_allocations.load(std::memory_order_relaxed);
    const auto start = Clock::now();
    step();
    const auto end = Clock::now();
    allocations += g_allocations.load(std::memory_order_relaxed) - allocationsBefore;
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  state.counters["median_ms"] = Median(times);
  state.counters["allocations"] = static_cast<double>(allocations);
}

// Every point of the view lies in the main cardioid: each column pass runs
// 500 counts of 999 iterations, and the fill pass only copies. The screen is
// 16 x 16, so the frame costs next to nothing.
void BM_PassesAllAtTheLimit(benchmark::State& state) {
  Engine rig(16, 16);
  ZoomEngine& w = rig.engine;
  ViewAllInside(w, kLimit);
  ZoomEngine* running = &w;
  TimeSteps(state, [running] {
    StayInCycle(*running);
    running->ZoomStep();
  });
  const double bare = BareNanosecondsPerIteration();
  const double bareStepMs = bare * 500.0 * (kLimit - 1) / 1e6;
  state.counters["bare_ns_per_iteration"] = bare;
  state.counters["bare_passes_ms"] = bareStepMs;
  state.counters["ratio_to_bare"] = state.counters["median_ms"] / bareStepMs;
}
BENCHMARK(BM_PassesAllAtTheLimit)->Iterations(400)->Unit(benchmark::kMillisecond);

// A picture of the whole set at the first view and limit, standing in for
// the start picture: the first image the zoom promotes.
void DrawWholeSet(ZoomEngine& w) { DrawTargetView(w, 60); }

// A real zoom: seven cycles run first, so the steps measured are those of
// tuned cycles; they include the cycle starts (spot search, column 0, the
// pre-fill) that fall among them.
void BM_RealZoomAfterTuning(benchmark::State& state) {
  Engine rig(1920, 1080);
  ZoomEngine& w = rig.engine;
  UseSeedReadings(1);  // the same spots on every run
  DrawWholeSet(w);
  w.StartZoom();
  while (w.ZoomCount < 8) w.ZoomStep();
  ZoomEngine* running = &w;
  const int16_t startCycle = w.ZoomCount;
  TimeSteps(state, [running] { running->ZoomStep(); });
  state.counters["cycles_started"] = w.ZoomCount - startCycle;
  state.counters["limit_at_end"] = w.MaxIterations;
}
BENCHMARK(BM_RealZoomAfterTuning)->Iterations(2000)->Unit(benchmark::kMillisecond);

// The refreshes of a whole-screen canvas (side -1) in a real zoom past the
// tuning, each running the steps its width wants (2 at 1920, 4 at 3840)
// and drawing the screen's changes into a buffer as a backend's present
// does, with no time limit: their median, 99th percentile and worst, against the
// 16.7 ms of a 60 Hz refresh. Then the same refreshes as the saver runs
// them, within its 12 ms of work, and how many steps they managed.
void BM_WholeScreenRefresh(benchmark::State& state) {
  const int16_t width = static_cast<int16_t>(state.range(0));
  const int16_t height = static_cast<int16_t>(state.range(1));
  SetScreenSize(width, height);
  const HPALETTE palette = BuildDrawPalette();
  {
    ZoomEngine w(ZoomEngine::EngineSetup{width, width, height, palette, height});
    MakeEngineCanvases(w);
    UseSeedReadings(1);
    DrawTargetView(w, 60);
    w.StartZoom();
    while (w.ZoomCount < 8) w.ZoomStep();
    const int32_t steps = StepsPerRefresh(width);
    std::vector<double> unlimited, paced;
    std::vector<uint32_t> presented(static_cast<size_t>(width) * height);
    ScreenBufferMemory memory;  // as a backend keeps it with its buffer
    long pacedSteps = 0;
    RefreshPace pace;
    for (auto _ : state) {
      for (int turn = 0; turn < 2; ++turn) {
        const auto start = Clock::now();
        if (turn == 0) {
          pace.Run(w, steps, std::numeric_limits<double>::infinity());
        } else {
          pacedSteps += pace.Run(w, steps, kRefreshWorkSeconds);
        }
        // And its present, as a backend draws what changed into its buffer.
        const ScreenChanges changes = TakeScreenChanges();
        for (int i = 0; i < changes.Count(); ++i) {
          const ScreenArea& a = changes[i];
          DrawScreenArea(a, presented.data() + static_cast<size_t>(a.y) * width + a.x,
                         static_cast<size_t>(width), &memory);
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        (turn == 0 ? unlimited : paced).push_back(ms);
      }
    }
    auto quantile = [](std::vector<double> v, double q) {
      std::sort(v.begin(), v.end());
      return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
    };
    state.counters["steps_per_refresh"] = steps;
    state.counters["median_ms"] = quantile(unlimited, 0.5);
    state.counters["p99_ms"] = quantile(unlimited, 0.99);
    state.counters["worst_ms"] = quantile(unlimited, 1.0);
    state.counters["paced_p99_ms"] = quantile(paced, 0.99);
    state.counters["paced_worst_ms"] = quantile(paced, 1.0);
    state.counters["paced_steps_mean"] =
        static_cast<double>(pacedSteps) / static_cast<double>(paced.size());
    state.counters["cycles_at_end"] = w.ZoomCount;
    state.counters["limit_at_end"] = w.MaxIterations;
    ReleaseEngineCanvases(w);
  }
  HPALETTE used = palette;
  DeleteDrawPalette(used);
}
BENCHMARK(BM_WholeScreenRefresh)
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Iterations(1500)
    ->Unit(benchmark::kMillisecond);

// The frame alone, as ZoomStep draws it: the screen's context, the palette,
// the stretch of a mid-cycle SourceRect onto 1000 x 1000 screen pixels.
void BM_ScreenPart(benchmark::State& state) {
  Engine rig(1920, 1080);
  ZoomEngine& w = rig.engine;
  DrawWholeSet(w);
  BitBlt(w.CurrentCanvas, 0, 0, kSide, kSide, w.NextCanvas, 0, 0, SRCCOPY);
  w.SourceRect = {120, 130, 870, 880};
  ZoomEngine* running = &w;
  TimeSteps(state, [running] {
    HDC screen = GetDC(HWND{});
    HPALETTE previous = SelectPalette(screen, running->DrawPalette, FALSE);
    RealizePalette(screen);
    running->StretchSourceRect(screen);
    SelectPalette(screen, previous, FALSE);
    ReleaseDC(HWND{}, screen);
  });
}
BENCHMARK(BM_ScreenPart)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
