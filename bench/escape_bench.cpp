// The escape-time loop as the zoom engine runs it (through the window's
// EscapeCount, a call through the table) against the same arithmetic written
// as a bare loop in this file. The two should be within a few per cent: the
// window adds one indirect call per pixel, not per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/escape_time.h"
#include "zoom/saver_window.h"

namespace {

// A point of the main cardioid: it never escapes, so every count runs the
// full limit, and its orbit settles without denormal values.
constexpr ComplexPoint kInside{-0.1L, 0.1L};
constexpr int16_t kLimit = 1000;
constexpr int64_t kIterationsPerCount = kLimit - 1;

[[gnu::noinline]] int16_t BareLoop(ComplexPoint c, int16_t limit) {
  long double zr = c.Re;
  long double zi = c.Im;
  int16_t n = 1;
  for (;;) {
    const long double newRe = (zr - zi) * (zr + zi) + c.Re;
    const long double newIm = zr * 2 * zi + c.Im;
    zr = newRe;
    zi = newIm;
    ++n;
    if (zr * zr + zi * zi >= 4) break;
    if (n == limit) break;
  }
  return n;
}

// Seconds per loop iteration, shown with its prefix (7.8n is 7.8 ns).
void ReportPerIteration(benchmark::State& state) {
  state.counters["time_per_iteration"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kIterationsPerCount),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EscapeCountThroughWindow(benchmark::State& state) {
  SaverWindow window(SaverWindow::EngineSetup{1000, 1024, 768});
  window.MaxIterations = kLimit;
  SaverWindow* engine = &window;
  benchmark::DoNotOptimize(engine);
  for (auto _ : state) {
    ComplexPoint point = kInside;
    benchmark::DoNotOptimize(point);
    benchmark::DoNotOptimize(engine->EscapeCount(point));
  }
  ReportPerIteration(state);
}
BENCHMARK(BM_EscapeCountThroughWindow);

void BM_BareEscapeLoop(benchmark::State& state) {
  for (auto _ : state) {
    ComplexPoint point = kInside;
    benchmark::DoNotOptimize(point);
    benchmark::DoNotOptimize(BareLoop(point, kLimit));
  }
  ReportPerIteration(state);
}
BENCHMARK(BM_BareEscapeLoop);

}  // namespace

BENCHMARK_MAIN();
