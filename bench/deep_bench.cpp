// The deep zoom's figures, one table per run, all on one core:
//   - per-step time (mean, p99, max) of the real zoom at side 600 and 1000,
//     started from saved views of three seeded paths at 1e-17, 1e-30,
//     1e-100, 1e-300 and 1e-1000, against the 80-bit engine's at 1e-15 on
//     the same paths (a step is one refresh at 60 Hz: 16.7 ms);
//   - the reference orbit of one cycle (the next cycle's, as the slices
//     compute it) at each depth;
//   - deep against exact per point-iteration, at the 80-bit view;
//   - per point-iteration at each deep view, its pixels counted one by one
//     and in lanes (two, and four where the processor has AVX2).
// The views are the files in bench/deep_paths/ (F5 at cycle starts of
// `quillfathom --headless --side=600 --seed=N`, the first cycle at or below
// each depth), or those of the folder given as the first argument. The
// long double range is timed as well on views at a boundary point of the
// set (z_5 = z_4, near -0.1011 + 0.9563i) at 1e-300, 1e-1000, 1e-3000,
// 1e-4800 and 1e-4880, near the end of the deep range; `--boundary` times
// those alone, `--side=N` one side alone. Run on one core (taskset -c 0)
// for the one-core figures; with more, the deep counts are shared out over
// up to eight threads and the next cycle's orbit is computed on a thread
// of its own. `--paced` starts the steps at most 60 a second, as the saver
// does, so that the orbit's thread has the time of a real cycle: unpaced
// steps leave it a fraction of that, and the cycle start waits for it.
// `--lanes` gives the per point-iteration figures of the deep views alone.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/deep_arithmetic.h"
#include "core/deep_count.h"
#include "core/deep_count_lanes.h"
#include "core/render_picture.h"
#include "export/saved_view.h"
#include "export/view_to_zoom.h"
#include "platform/services/services.h"
#include "zoom/draw_palette.h"
#include "zoom/engine_canvases.h"
#include "core/reference_count.h"
#include "zoom/zoom_engine.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCycles = 3;
bool paced = false;
constexpr const char* kDepths[] = {"1e-15", "1e-17", "1e-30", "1e-100", "1e-300", "1e-1000"};

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

struct Figures {
  double Mean = 0, P99 = 0, Max = 0;
  // The worst of the steps that began a cycle (the first one among them).
  double StartMax = 0;
  // The most processor time the engine's own thread took in a step: what
  // the wall clock shows beyond it is waiting, for the helpers or for a
  // processor of a busy machine.
  double CpuMax = 0;
  int32_t Limit = 0;
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

Figures Summary(std::vector<double> times) {
  Figures f;
  std::sort(times.begin(), times.end());
  for (double t : times) f.Mean += t;
  f.Mean /= static_cast<double>(times.size());
  f.P99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  f.Max = times.back();
  return f;
}

Figures TimedCycles(ZoomEngine& w);

// The engine of one side started from `saved`, its first image counted at
// every pixel into NextCanvas as --view draws it; then kCycles cycles of
// steps, each timed.
Figures StepsFrom(const SavedView& saved, int16_t side, uint32_t seed) {
  SetScreenSize(side, side);
  ZoomEngine w({side, side, side, BuildDrawPalette()});
  MakeEngineCanvases(w);
  w.DeepMode = 1;
  UseSeedReadings(seed);
  StartFromSavedView(w, saved);
  // The first image: every pixel counted, as the saver draws a saved view.
  DrawTargetView(w, w.MaxIterations);

  return TimedCycles(w);
}

Figures TimedCycles(ZoomEngine& w) {
  const int16_t side = w.CanvasWidth;
  std::vector<double> times;
  const auto start = Clock::now();
  w.StartZoom();
  times.push_back(Ms(start, Clock::now()));
  double startMax = times.back();
  double cpuMax = 0;
  const int steps = kCycles * ((side - 1) / 2);
  for (int i = 0; i < steps; ++i) {
    if (paced) std::this_thread::sleep_until(start + (i + 1) * std::chrono::microseconds(16667));
    const bool beginsCycle = w.NextColumn + 2 >= side;
    const double cpuBefore = ThreadCpuMs();
    const auto before = Clock::now();
    w.ZoomStep();
    times.push_back(Ms(before, Clock::now()));
    cpuMax = std::max(cpuMax, ThreadCpuMs() - cpuBefore);
    if (beginsCycle) startMax = std::max(startMax, times.back());
  }
  Figures f = Summary(times);
  f.StartMax = startMax;
  f.CpuMax = cpuMax;
  f.Limit = w.MaxIterations;
  ReleaseEngineCanvases(w);
  DeleteDrawPalette(w.DrawPalette);
  return f;
}

// The boundary point's view at `span`, on a side x side engine, from a limit
// above the counts there (about 8 per decimal digit of depth).
Figures StepsAtBoundaryPoint(long double span, int16_t side) {
  SetScreenSize(side, side);
  ZoomEngine w({side, side, side, BuildDrawPalette()});
  MakeEngineCanvases(w);
  w.DeepMode = 1;
  UseSeedReadings(1);
  const mpfr_prec_t bits = BitsForStep(span / (side - 1)) + 64;
  DeepView view;
  MisiurewiczPoint(-0.1011L, 0.9563L, 4, 1, bits, view.CentreX, view.CentreY);
  view.CentreX.Add(0.37L * span);
  view.CentreY.Add(-0.21L * span);
  view.SpanX = view.SpanY = span;
  w.StartFromDeepView(view, static_cast<int32_t>(1000 - 10 * std::log10(span)));
  DrawTargetView(w, w.MaxIterations);
  return TimedCycles(w);
}

// The next cycle's orbit, as the slices compute it, in one piece.
double OrbitMs(const SavedView& saved) {
  if (!saved.Deep) return 0;
  const DeepView& view = *saved.Deep;
  const long double step = std::min(view.SpanX, view.SpanY) / (saved.Width - 1);
  ReferenceOrbit orbit;
  const auto start = Clock::now();
  orbit.Begin(view.CentreX, view.CentreY, BitsForStep(step / 2) + 2,
              DeepArithmetic::OrbitLength(std::min(view.SpanX, view.SpanY) / 2, saved.Iterations),
              view.SpanX, std::min(view.SpanX, view.SpanY) / 2);
  orbit.Finish();
  return Ms(start, Clock::now());
}

// Nanoseconds per iteration counted, exact against deep, over the pixels of
// a 200 x 200 grid of the view under the file's limit.
void PerIteration(const SavedView& saved) {
  constexpr int32_t kGrid = 200;
  const ViewRect& v = saved.View;
  const long double stepX = (v.XHigh - v.XLow) / (kGrid - 1);
  const long double stepY = (v.YHigh - v.YLow) / (kGrid - 1);
  const int16_t limit = static_cast<int16_t>(saved.Iterations);
  int64_t iterations = 0;
  auto start = Clock::now();
  for (int32_t r = 0; r < kGrid; ++r) {
    for (int32_t c = 0; c < kGrid; ++c) {
      iterations += EscapeCountWithLimit({PixelRe(c, stepX, v), PixelIm(r, stepY, v)}, limit);
    }
  }
  const double exact = Ms(start, Clock::now()) * 1e6 / static_cast<double>(iterations);
  const DeepView deep = DeepFromView(v);
  for (const bool linearStart : {false, true}) {
    // The same orbit with its table made for either start.
    ReferenceOrbit orbit;
    orbit.Begin(deep.CentreX, deep.CentreY, BitsForStep(std::min(stepX, stepY)), limit,
                std::hypot(deep.SpanX, deep.SpanY) / 2,
                linearStart ? kSmallestDoubleSpan / 2 : deep.SpanX);
    orbit.Finish();
    DeepPixels pixels;
    pixels.Set(deep, stepX, stepY, orbit);
    int64_t deepIterations = 0;
    start = Clock::now();
    for (int32_t r = 0; r < kGrid; ++r) {
      for (int32_t c = 0; c < kGrid; ++c) deepIterations += pixels.Count(c, r, limit);
    }
    const double ns = Ms(start, Clock::now()) * 1e6 / static_cast<double>(deepIterations);
    std::printf("  per point-iteration: exact %.3f ns, deep (%s) %.3f ns, ratio %.3f\n",
                exact, linearStart ? "linear start" : "double deltas", ns, ns / exact);
  }
}

// Nanoseconds per iteration counted at a deep view, over the rows of a
// 400 x 400 grid of it under the file's limit, one pixel after another and
// in lanes; the counts are the same, which is checked.
void LanesPerIteration(const SavedView& saved) {
  constexpr int32_t kGrid = 400;
  const DeepView& view = *saved.Deep;
  const long double step = std::min(view.SpanX, view.SpanY) / (kGrid - 1);
  ReferenceOrbit orbit;
  OrbitForView(view, step, step, saved.Iterations, orbit);
  DeepPixels pixels;
  pixels.Set(view, step, step, orbit);
  std::vector<int32_t> one(kGrid * kGrid), lanes(one.size());
  int64_t iterations = 0;
  double oneNs = 0;
  std::printf("  per point-iteration:");
  for (const DeepLanes width : {DeepLanes::kOne, DeepLanes::kTwo, DeepLanes::kFour}) {
    if (!HasDeepLanes(width)) continue;
    int32_t* counts = width == DeepLanes::kOne ? one.data() : lanes.data();
    const auto start = Clock::now();
    for (int32_t r = 0; r < kGrid; ++r) {
      CountDeepLine(pixels, {0, r, 1, 0, kGrid}, saved.Iterations, false, counts + r * kGrid,
                    width);
    }
    const double ms = Ms(start, Clock::now());
    if (width == DeepLanes::kOne) {
      for (const int32_t n : one) iterations += n;
      oneNs = ms * 1e6 / static_cast<double>(iterations);
      std::printf(" one by one %.3f ns", oneNs);
    } else {
      const double ns = ms * 1e6 / static_cast<double>(iterations);
      std::printf(", %d lanes %.3f ns (%.2fx)%s", static_cast<int>(width), ns, ns / oneNs,
                  lanes == one ? "" : " COUNTS DIFFER");
    }
  }
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  // --boundary: the boundary point's views alone; --paced: 60 steps a
  // second; --side=N: that side alone; --lanes: the seeded paths' deep
  // views per point-iteration alone.
  bool boundaryOnly = false;
  bool lanesOnly = false;
  int onlySide = 0;
  std::filesystem::path folder = std::filesystem::path(QUILL_SOURCE_DIR) / "bench/deep_paths";
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--boundary") {
      boundaryOnly = true;
    } else if (arg == "--lanes") {
      lanesOnly = true;
    } else if (arg == "--paced") {
      paced = true;
    } else if (arg.rfind("--side=", 0) == 0) {
      onlySide = std::stoi(arg.substr(7));
    } else {
      folder = arg;
    }
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("per step (ms): mean / p99 / max over the start and %d cycles; limit at the end\n",
              kCycles);
  for (uint32_t seed = 1; seed <= 3 && !boundaryOnly; ++seed) {
    double reference[2] = {0, 0};
    for (const char* depth : kDepths) {
      const std::string name = "seed" + std::to_string(seed) + "_" + depth + ".TVR";
      SavedView saved;
      std::string message;
      if (!SavedViewFiles().Read((folder / name).string(), saved, message)) {
        std::printf("%s: %s\n", name.c_str(), message.c_str());
        continue;
      }
      std::printf("seed %u at %s (limit %d)\n", seed, depth, saved.Iterations);
      if (lanesOnly) {
        if (saved.Deep) LanesPerIteration(saved);
        continue;
      }
      const int16_t sides[] = {600, 1000};
      for (int s = 0; s < 2; ++s) {
        if (onlySide && sides[s] != onlySide) continue;
        const Figures f = StepsFrom(saved, sides[s], seed);
        if (reference[s] == 0) reference[s] = f.Mean;
        std::printf("  side %4d: %7.3f / %7.3f / %7.3f, limit %d, mean %.2fx the 80-bit engine's\n",
                    sides[s], f.Mean, f.P99, f.Max, f.Limit, f.Mean / reference[s]);
      }
      if (const double orbit = OrbitMs(saved); orbit > 0) {
        std::printf("  reference orbit of the next cycle: %.2f ms\n", orbit);
        LanesPerIteration(saved);
      } else {
        PerIteration(saved);
      }
    }
  }
  for (const long double span : {1e-300L, 1e-1000L, 1e-3000L, 1e-4800L, 1e-4880L}) {
    if (lanesOnly) break;
    std::printf("boundary point at %.0Le\n", span);
    for (const int16_t side : {600, 1000}) {
      if (onlySide && side != onlySide) continue;
      const Figures f = StepsAtBoundaryPoint(span, side);
      std::printf("  side %4d: %7.3f / %7.3f / %7.3f, limit %d; cycle starts at most %.3f, "
                  "the engine's thread at most %.3f ms of processor time\n",
                  side, f.Mean, f.P99, f.Max, f.Limit, f.StartMax, f.CpuMax);
    }
  }
  return 0;
}
