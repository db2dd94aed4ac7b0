// The passes with two points per loop against the passes that count one
// point at a time.
// Two engines run the same steps in lock step, so each ratio comes from one
// run under one load:
//   - every computed point at the limit 1000, the fill pass only copying;
//   - the worst step: every fill pixel computed, at the limit 1000;
//   - a real zoom at side 1000 once tuning has run.
// The worst step is shown with the frame of a 1000 x 1000 screen and
// without it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/all_inside.h"
#include "bench/one_by_one.h"
#include "platform/device/gdi.h"
#include "platform/services/services.h"
#include "zoom/draw_palette.h"
#include "zoom/engine_canvases.h"
#include "zoom/zoom_engine.h"

namespace {

constexpr int16_t kSide = 1000;
constexpr int16_t kLimit = 1000;
using Clock = std::chrono::steady_clock;

// The drawing palette of the benchmark running now.
HPALETTE palette{};

template <class EngineType>
struct Engine {
  explicit Engine(int16_t screenSide)
      : engine(ZoomEngine::EngineSetup{kSide, screenSide, screenSide, palette}) {
    MakeEngineCanvases(engine);
  }
  ~Engine() { ReleaseEngineCanvases(engine); }
  EngineType engine;
};

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

double Milliseconds(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs `steps` steps on both engines, `prepare` before each, alternating
// which goes first, and reports the medians and their ratio.
template <class Prepare>
void LockStep(benchmark::State& state, ZoomEngine& paired, ZoomEngine& single, int steps,
              Prepare prepare) {
  std::vector<double> pairedTimes;
  std::vector<double> singleTimes;
  for (auto _ : state) {
    for (int step = 0; step < steps; ++step) {
      for (int turn = 0; turn < 2; ++turn) {
        const bool pairedNow = (turn == 0) == (step % 2 == 0);
        ZoomEngine& w = pairedNow ? paired : single;
        prepare(w);
        const auto start = Clock::now();
        w.ZoomStep();
        (pairedNow ? pairedTimes : singleTimes).push_back(Milliseconds(start));
      }
    }
  }
  const double p = Median(pairedTimes);
  const double s = Median(singleTimes);
  state.counters["paired_step_ms"] = p;
  state.counters["one_by_one_step_ms"] = s;
  state.counters["ratio"] = p / s;
}

// The column before the step alternates between indices far from each
// other and from 0, the index of every new count: no pair of neighbours
// decides a fill pixel, so all three of each row pair are computed.
void EveryFillPixelComputed(ZoomEngine& w) {
  StayInCycle(w);
  for (size_t k = 0; k < w.ColumnColors.size(); ++k) w.ColumnColors[k] = k % 2 ? 200 : 100;
}

void SetUpScreen(int16_t side) {
  SetScreenSize(side, side);
  palette = BuildDrawPalette();
}

void BM_PassesAllAtTheLimit(benchmark::State& state) {
  SetUpScreen(16);
  {
    Engine<ZoomEngine> paired(16);
    Engine<OneByOne> single(16);
    ViewAllInside(paired.engine, kLimit);
    ViewAllInside(single.engine, kLimit);
    LockStep(state, paired.engine, single.engine, 100, StayInCycle);
  }
  DeleteDrawPalette(palette);
}
BENCHMARK(BM_PassesAllAtTheLimit)->Iterations(2)->Unit(benchmark::kMillisecond);

// With the argument 1000 the frame of a 1000 x 1000 screen is part of the
// step; with 16 the step is nearly all passes.
void BM_WorstStep(benchmark::State& state) {
  const int16_t screenSide = static_cast<int16_t>(state.range(0));
  SetUpScreen(screenSide);
  {
    Engine<ZoomEngine> paired(screenSide);
    Engine<OneByOne> single(screenSide);
    ViewAllInside(paired.engine, kLimit);
    ViewAllInside(single.engine, kLimit);
    LockStep(state, paired.engine, single.engine, 100, EveryFillPixelComputed);
  }
  DeleteDrawPalette(palette);
}
BENCHMARK(BM_WorstStep)->Arg(kSide)->Arg(16)->Iterations(2)->Unit(benchmark::kMillisecond);

// Seven cycles from a picture of the whole set, then the steps of the
// tuned cycles that follow, on a 16 x 16 screen; both engines draw the same
// spots.
void BM_RealZoomAfterTuning(benchmark::State& state) {
  SetUpScreen(16);
  {
    Engine<ZoomEngine> paired(16);
    Engine<OneByOne> single(16);
    for (ZoomEngine* w :
         {static_cast<ZoomEngine*>(&paired.engine), static_cast<ZoomEngine*>(&single.engine)}) {
      UseSeedReadings(1);
      DrawTargetView(*w, 60);
      w->StartZoom();
      while (w->ZoomCount < 8) w->ZoomStep();
    }
    // Both engines take the same spot at each cycle start.
    auto sameSpots = [](ZoomEngine& w) {
      if (w.NextColumn + 2 >= kSide) UseSeedReadings(static_cast<uint32_t>(100 + w.ZoomCount));
    };
    LockStep(state, paired.engine, single.engine, 1000, sameSpots);
    state.counters["limit_at_end"] = paired.engine.MaxIterations;
  }
  DeleteDrawPalette(palette);
}
BENCHMARK(BM_RealZoomAfterTuning)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
