// The escape-time count of one pixel as a delta from the reference orbit:
// z_n = Z_m + delta_m, delta_{m+1} = 2 Z_m delta_m + delta_m^2 + deltaC.
// Bilinear steps skip whole runs of iterations while the delta is small;
// the reference is rebased to its start whenever the pixel's own value
// comes closer to 0 than its delta, or the reference ends. The count is
// the one of the plain loop: z_1 = c, first test after one step, the escape
// test (>= 4) before the limit test. Inline, allocation-free: the hot path.
// A count looks at the stop request (core/count_stop.h) at most
// kStopCheckIterations iterations apart, where its limit test stands.
//
// The methods it follows: perturbation around one reference orbit computed
// at high precision (K. I. Martin, "Superfractalthing maths", 2013);
// rebasing the delta onto the reference's start where |z| < |delta|
// (Zhuoran, "Another solution to perturbation glitches", fractalforums.org,
// 2021); and bilinear approximation, runs of iterations taken as one linear
// map of the delta and deltaC, merged pairwise into a table of power-of-two
// lengths (Zhuoran, 2021; written up in C. Heiland-Allen, "Deep zoom theory
// and practice", mathr.co.uk, 2021).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/count_stop.h"
#include "core/deep_orbit.h"
#include "core/deep_view.h"

// How near 4 a pixel's |z|^2 as T makes can lie on the wrong side of it.
inline constexpr double kNearEscape = 1e-13;

// The entries of level 0: steps of one iteration, from m = 1 on.
template <typename T>
inline int32_t FirstLevelOf(const BilinearTable<T>& table) {
  return table.LevelCount.empty() ? 0 : table.LevelCount[0];
}

// Bilinear steps from iteration n (orbit entry m), each the longest that is
// valid here and stays below the limit, one after another: a step that
// lands on an aligned entry leaves the next as long or longer. None is
// valid where level 0's is not: a longer step's radius is never above that
// of its first half. False where the count ends with the limit on the way
// (the limit, or the stop request at a pause).

template <typename T>
inline bool BilinearSteps(const BilinearTable<T>& table, int levels, int32_t firstLevel, T dcr,
                          T dci, T& dr, T& di, int32_t& m, int32_t& n, int32_t& pause,
                          int32_t limit) {
  while (m >= 1 && m - 1 < firstLevel) {
    // Steps of one or two iterations can run the length of the orbit
    // here: the pause is looked for at each. At the limit no step is
    // left, which the test after the steps finds.
    if (n >= pause) {
      if (n >= limit || CountingStopRequested()) return false;
      pause = NextStopCheck(n, limit);
    }
    const int32_t offset = m - 1;
    const T d2 = dr * dr + di * di;
    if (!(d2 < table.R2[offset])) break;
    int top = offset == 0 ? levels - 1 : __builtin_ctz(static_cast<uint32_t>(offset));
    if (top > levels - 1) top = levels - 1;
    int32_t length = 0;
    for (int j = top; j >= 0; --j) {
      const int32_t k = offset >> j;
      if (k >= table.LevelCount[j]) continue;
      const int32_t e = table.LevelStart[j] + k;
      if (!(d2 < table.R2[e])) continue;
      if (n + (int32_t{1} << j) > limit) continue;
      const T ar = table.Ar[e], ai = table.Ai[e], br = table.Br[e], bi = table.Bi[e];
      const T nr = ar * dr - ai * di + br * dcr - bi * dci;
      const T ni = ar * di + ai * dr + br * dci + bi * dcr;
      dr = nr;
      di = ni;
      length = int32_t{1} << j;
      break;
    }
    if (length == 0) break;
    m += length;
    n += length;
  }
  return true;
}

// Whether |Z_m + delta|^2, z2 as T makes it, is at least 4. z2 is within
// some 6e-15 of |z|^2 (Z's rounding, the sum's, the squares'): only that
// near 4 is it asked again, by the small terms.
template <typename T>
inline bool EscapesAt(const OrbitTables<T>& orbit, int32_t m, T dr, T di, T z2) {
  return z2 >= T(4 - kNearEscape) &&
         (z2 >= T(4 + kNearEscape) ||
          2 * (orbit.Zr[m] * dr + orbit.Zi[m] * di) + (dr * dr + di * di) >= orbit.EscapeGap[m]);
}

// DeepEscapeFrom goes on from iteration n with delta (dr, di) against Z_n, no
// escape or rebase due before it; DeepEscapeCount starts at z_1 = c.
template <typename T>
inline int32_t DeepEscapeFrom(const OrbitTables<T>& orbit, T dcr, T dci, T dr, T di, int32_t n,
                              int32_t limit) {
  const T* const zr = orbit.Zr;
  const T* const zi = orbit.Zi;
  const int32_t last = orbit.Last;
  const BilinearTable<T>& table = *orbit.Bilinear;
  const int levels = static_cast<int>(table.LevelStart.size());
  const int32_t firstLevel = FirstLevelOf(table);
  int32_t m = n;
  // The limit test of the loop, at a pause for the stop request on the way.
  int32_t pause = NextStopCheck(n, limit);
  for (;;) {
    if (!BilinearSteps(table, levels, firstLevel, dcr, dci, dr, di, m, n, pause, limit)) {
      return limit;
    }
    if (n >= pause) {
      if (n >= limit || CountingStopRequested()) return limit;
      pause = NextStopCheck(n, limit);
    }
    // One perturbed iteration.
    const T Zr = zr[m];
    const T Zi = zi[m];
    const T nr = 2 * (Zr * dr - Zi * di) + (dr - di) * (dr + di) + dcr;
    const T ni = 2 * (Zr * di + Zi * dr) + 2 * dr * di + dci;
    dr = nr;
    di = ni;
    ++m;
    ++n;
    const T r = zr[m] + dr;
    const T i = zi[m] + di;
    const T z2 = r * r + i * i;
    if (EscapesAt(orbit, m, dr, di, z2)) return n;
    if (n == pause) {
      if (n == limit || CountingStopRequested()) return limit;
      pause = NextStopCheck(n, limit);
    }
    // Marked rare, so that clang keeps it a branch: as a select (its choice
    // otherwise) the rebase sits in the chain each iteration's delta waits
    // on, and the loop ran at half g++'s speed.
    if (__builtin_expect(z2 < dr * dr + di * di || m == last, 0)) {
      dr = r;
      di = i;
      m = 0;
    }
  }
}

template <typename T>
inline int32_t DeepEscapeCount(const OrbitTables<T>& orbit, T dcr, T dci, int32_t limit) {
  return DeepEscapeFrom(orbit, dcr, dci, dcr, dci, 1, limit);
}

// Where a pixel's count begins: delta (Dr, Di) at iteration N, no escape
// or rebase due before it. N at the limit: the count is the limit.
struct DeepStart {
  double Dcr, Dci, Dr, Di;
  int32_t N;
};

// A pixel of a view finer than a double's range: the linear start's jump
// to the last iteration n whose delta B_n deltaC is still below
// kLinearReach, in long doubles, then the double loop from there with the
// deltaC a double keeps of it.
inline DeepStart LinearStartOf(const LinearStart& start, long double dcr, long double dci,
                               int32_t limit) {
  const long double size = std::max(std::fabs(dcr), std::fabs(dci));
  int32_t n = start.Usable;
  if (size > 0) {
    // The first entry whose reach is too far, from 2 on: B_1 deltaC is the
    // pixel's own deltaC, far below the reach.
    const long double* const reach = start.Reach.data();
    const long double most = kLinearReach / size;
    int32_t low = 2, high = start.Usable + 1;
    while (low < high) {
      const int32_t mid = low + (high - low) / 2;
      if (reach[mid] > most) {
        high = mid;
      } else {
        low = mid + 1;
      }
    }
    n = low - 1;
  }
  if (n >= limit) return {0, 0, 0, 0, limit};
  const long double br = start.Br[n], bi = start.Bi[n];
  return {static_cast<double>(dcr), static_cast<double>(dci),
          static_cast<double>(br * dcr - bi * dci), static_cast<double>(br * dci + bi * dcr), n};
}

inline int32_t LinearStartCount(const OrbitTables<double>& orbit, const LinearStart& start,
                                long double dcr, long double dci, int32_t limit) {
  const DeepStart from = LinearStartOf(start, dcr, dci, limit);
  if (from.N >= limit) return limit;
  return DeepEscapeFrom(orbit, from.Dcr, from.Dci, from.Dr, from.Di, from.N, limit);
}

// The pixels of one view counted against one finished orbit: in doubles,
// after the linear start where the orbit's view is that fine.
class DeepPixels {
 public:
  void Set(const DeepView& view, long double stepX, long double stepY,
           const ReferenceOrbit& orbit) {
    linearStarts_ = orbit.LinearStarts();
    frameD_ = FrameFor<double>(view, stepX, stepY, orbit.X(), orbit.Y());
    frameL_ = FrameFor<long double>(view, stepX, stepY, orbit.X(), orbit.Y());
    orbit_ = orbit.Doubles();
    start_ = &orbit.Start();
  }
  bool LinearStarts() const { return linearStarts_; }
  int32_t Count(int32_t column, int32_t row, int32_t limit) const {
    if (linearStarts_) {
      return LinearStartCount(orbit_, *start_, frameL_.Re(column), frameL_.Im(row), limit);
    }
    return DeepEscapeCount(orbit_, frameD_.Re(column), frameD_.Im(row), limit);
  }
  // Where the count of pixel (column, row) begins, as Count begins it.
  DeepStart StartOf(int32_t column, int32_t row, int32_t limit) const {
    if (linearStarts_) return LinearStartOf(*start_, frameL_.Re(column), frameL_.Im(row), limit);
    const double dcr = frameD_.Re(column), dci = frameD_.Im(row);
    return {dcr, dci, dcr, dci, 1};
  }
  const OrbitTables<double>& Orbit() const { return orbit_; }

 private:
  bool linearStarts_ = false;
  DeltaFrame<double> frameD_{};
  DeltaFrame<long double> frameL_{};
  OrbitTables<double> orbit_{};
  const LinearStart* start_ = nullptr;
};

// The orbit a whole view is counted against: at its centre, at the
// precision and length it needs, finished.
void OrbitForView(const DeepView& view, long double stepX, long double stepY, int32_t limit,
                  ReferenceOrbit& orbit);
