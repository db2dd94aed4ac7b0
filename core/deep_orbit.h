// The reference orbit of the deep zoom: one point of the plane iterated at
// whatever precision the view needs, kept as long doubles (for its tables
// and the linear start) and as doubles for the per-pixel deltas, with its
// table of bilinear steps. Computed a slice
// at a time, so that a zoom step never waits for a whole orbit: the owner
// begins the orbit for a coming view and advances it a little per step.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/deep_real.h"

// Linear maps of a delta over 2^level iterations from entry m on (bilinear
// approximation, see core/deep_count.h):
// delta(m + 2^level) = A delta(m) + B deltaC, valid while |delta(m)|^2 < R2.
// Level j holds the entries m = 1, 1 + 2^j, 1 + 2 * 2^j, ...
template <typename T>
struct BilinearTable {
  std::vector<T> Ar, Ai, Br, Bi, R2;
  std::vector<int32_t> LevelStart;
  std::vector<int32_t> LevelCount;
  void Clear() {
    Ar.clear(); Ai.clear(); Br.clear(); Bi.clear(); R2.clear();
    LevelStart.clear();
    LevelCount.clear();
  }
};

// The orbit as the counts read it, in one delta type.
template <typename T>
struct OrbitTables {
  const T* Zr;
  const T* Zi;
  int32_t Last;  // Z_0 ... Z_Last are there; Z_Last may have escaped
  const BilinearTable<T>* Bilinear;
  // 4 - |Z_n|^2 from the orbit's own precision: near the escape circle
  // |Z + delta|^2 >= 4 is decided as 2 Re(conj(Z) delta) + |delta|^2 >=
  // EscapeGap[n], whose terms are as exact as the delta, where Z rounded
  // to T would decide it by its last bit.
  const T* EscapeGap;
};

// The relative error a bilinear step may bring. Measured against the
// full-precision loop on saved views of the seeded paths (bench/
// deep_threshold_bench): 2^-32 moves up to 0.7% of the counts, 2^-40 up to
// 0.22%, 2^-48 at most two pixels in 10000 more than no bilinear steps at
// all (0.09% at most), for some 15% more time than 2^-40 and, from 1e-100
// on, a sixth to a tenth of the time without them.
inline constexpr long double kBilinearEpsilon = 0x1p-48L;

// The longest orbit kept: pixels that go on past its end rebase to its start
// and go on correctly, only slower, while memory stays bounded (some 100
// bytes per iteration with its table).
inline constexpr int32_t kLongestOrbit = 1 << 21;

// Pixels of views finer than this no longer fit a double's exponent from
// the first iteration on: their deltas, their squares and the bilinear
// coefficients (up to about 1/span) would underflow or overflow. Such a
// pixel starts with one linear jump in long doubles (LinearStart) to where
// its delta has grown into a double's range, and counts in doubles from
// there.
inline constexpr long double kSmallestDoubleSpan = 1e-290L;

// A delta this small still follows delta' = 2 Z delta + deltaC to far below
// a double's precision (its square is 2^-500 of it), while its square stays
// a normal double; the view's deltaC (under 1e-290) is by then below 2^-400
// of it and drops out of what a double holds.
inline constexpr long double kLinearReach = 0x1p-500L;

// The linear start of a view finer than kSmallestDoubleSpan: while a delta
// is below kLinearReach, delta_n = B_n deltaC exactly to a double's
// precision, with B_1 = 1, B_{n+1} = 2 Z_n B_n + 1 (the orbit's derivative
// with respect to c). Reach[n] is the largest max(|Re B_k|, |Im B_k|) for
// k <= n, so that the last n a pixel's delta stays below kLinearReach is
// found by bisection. The jump never goes past Usable: the entry before
// the orbit's last, and before any Z so near 0 that the square of a delta
// could matter (or a rebase come) there.
struct LinearStart {
  std::vector<long double> Br, Bi, Reach;
  int32_t Usable = 0;
};

class ReferenceOrbit {
 public:
  // The orbit of the point x - y i (y on the view's axis, growing with the
  // row) at `bits`, Z_0 = 0, Z_1 = c, up to Z_length or the first Z that
  // escapes. deltaBound is the largest |deltaC| any pixel counted against it
  // will have: the bilinear steps are made valid for all of them.
  // The table is made for the delta type of views whose smaller span is
  // `span`; epsilon: the relative error a bilinear step may bring (0: none
  // are made).
  void Begin(const BigReal& x, const BigReal& y, mpfr_prec_t bits, int32_t length,
             long double deltaBound, long double span, long double epsilon = kBilinearEpsilon);
  // Up to `iterations` more iterations (and as much table work); true once
  // the orbit and its tables are complete.
  bool Advance(int32_t iterations);
  void Finish() {
    while (!Advance(1 << 20)) {
    }
  }
  // Ends the orbit at its next look at the stop request, from any thread:
  // an orbit that will never be counted against, still being computed on
  // a thread of its own. Begin clears it.
  void Abandon() { abandoned_.store(true, std::memory_order_relaxed); }
  bool Ready() const { return phase_ == Phase::kReady; }
  bool Started() const { return phase_ != Phase::kIdle; }

  const BigReal& X() const { return x_; }
  const BigReal& Y() const { return y_; }
  mpfr_prec_t Bits() const { return x_.Bits(); }
  int32_t Length() const { return length_; }
  // Whether the pixels counted against this orbit begin with the linear
  // start (views finer than kSmallestDoubleSpan).
  bool LinearStarts() const { return linearStarts_; }
  OrbitTables<double> Doubles() const {
    return {zrD_.data(), ziD_.data(), static_cast<int32_t>(zrD_.size()) - 1, &bilinearD_,
            gapD_.data()};
  }
  const LinearStart& Start() const { return start_; }

 private:
  enum class Phase { kIdle, kOrbit, kTables, kReady };
  template <typename T>
  void BuildTable(BilinearTable<T>& table, const std::vector<T>& zr, const std::vector<T>& zi);
  void BuildLinearStart();

  Phase phase_ = Phase::kIdle;
  std::atomic<bool> abandoned_{false};
  BigReal x_, y_;
  int32_t length_ = 0;
  long double deltaBound_ = 0;
  long double epsilon_ = kBilinearEpsilon;
  bool linearStarts_ = false;
  // The iteration's working values.
  BigReal cr_, ci_, bzr_, bzi_, sr_, si_, t_;
  // 4 - |Z|^2 at a precision well beyond a double's, whatever the orbit's.
  BigReal gr_{kGapBits}, gi_{kGapBits};
  static constexpr mpfr_prec_t kGapBits = 128;
  std::vector<long double> zr_, zi_;
  std::vector<double> zrD_, ziD_, gapD_;
  BilinearTable<double> bilinearD_;
  // A fine view's table, made in long doubles (its radii depend on
  // deltaC bounds below a double's range) and then kept as doubles.
  BilinearTable<long double> bilinearL_;
  LinearStart start_;
};
