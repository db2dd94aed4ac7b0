// The escape-time loop as the zoom engine can run it (one point through the
// exact arithmetic's interface, a call through the table) against the same
// arithmetic written as a bare loop in this file. The two should be within a
// few per cent: the interface adds one indirect call per call, not per
// iteration.
// Then the paired loop, two counts interleaved, against the same two counts
// one after the other, in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "core/escape_time.h"
#include "core/exact_arithmetic.h"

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

void BM_EscapeCountThroughArithmetic(benchmark::State& state) {
  ExactArithmetic exact;
  const PlaneArithmetic* arithmetic = &exact;
  benchmark::DoNotOptimize(arithmetic);
  // Pixel (0, 0) of this grid is kInside.
  const PixelGrid grid{{kInside.Re, kInside.Re + 1, -kInside.Im, -kInside.Im + 1}, 1e-3L, 1e-3L};
  const PixelAt pixel{0, 0};
  for (auto _ : state) {
    int32_t count = 0;
    arithmetic->CountPixels(grid, &pixel, 1, kLimit, &count);
    benchmark::DoNotOptimize(count);
  }
  ReportPerIteration(state);
}
BENCHMARK(BM_EscapeCountThroughArithmetic);

void BM_BareEscapeLoop(benchmark::State& state) {
  for (auto _ : state) {
    ComplexPoint point = kInside;
    benchmark::DoNotOptimize(point);
    benchmark::DoNotOptimize(BareLoop(point, kLimit));
  }
  ReportPerIteration(state);
}
BENCHMARK(BM_BareEscapeLoop);

// Two points of the main cardioid, both running the full limit.
constexpr ComplexPoint kInsideToo{-0.2L, 0.05L};

[[gnu::noinline]] CountPair PairedLoop(ComplexPoint a, ComplexPoint b, int16_t limit) {
  return EscapeCountPairWithLimit(a, b, limit);
}

// Nanoseconds per point-iteration of `count`, which counts two points: the
// best of a few rounds, so that a noisy neighbour does not inflate it.
template <class Count>
double BestNanosecondsPerPointIteration(Count count) {
  using Clock = std::chrono::steady_clock;
  constexpr int kRepeats = 200;
  double best = 1e9;
  for (int round = 0; round < 9; ++round) {
    const auto start = Clock::now();
    for (int k = 0; k < kRepeats; ++k) count();
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    best = std::min(best, ns / (2.0 * kRepeats * kIterationsPerCount));
  }
  return best;
}

// Both kernels on the same two points, alternating within each benchmark
// iteration, so that the ratio compares them under the same load.
void BM_PairedAgainstScalar(benchmark::State& state) {
  double scalar = 0;
  double paired = 0;
  for (auto _ : state) {
    scalar = BestNanosecondsPerPointIteration([] {
      ComplexPoint a = kInside;
      ComplexPoint b = kInsideToo;
      benchmark::DoNotOptimize(a);
      benchmark::DoNotOptimize(b);
      benchmark::DoNotOptimize(BareLoop(a, kLimit));
      benchmark::DoNotOptimize(BareLoop(b, kLimit));
    });
    paired = BestNanosecondsPerPointIteration([] {
      ComplexPoint a = kInside;
      ComplexPoint b = kInsideToo;
      benchmark::DoNotOptimize(a);
      benchmark::DoNotOptimize(b);
      benchmark::DoNotOptimize(PairedLoop(a, b, kLimit));
    });
  }
  state.counters["scalar_ns_per_point_iteration"] = scalar;
  state.counters["paired_ns_per_point_iteration"] = paired;
  state.counters["ratio_paired_to_scalar"] = paired / scalar;
}
BENCHMARK(BM_PairedAgainstScalar)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
