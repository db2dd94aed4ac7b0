// The reference orbit of the deep zoom: one point of the plane iterated at
// whatever precision the view needs, kept as long doubles and doubles for
// the per-pixel deltas, with its table of bilinear steps. Computed a slice
// at a time, so that a zoom step never waits for a whole orbit: the owner
// begins the orbit for a coming view and advances it a little per step.
#pragma once

#include <cstdint>
#include <vector>

#include "core/deep_real.h"

// Linear maps of a delta over 2^level iterations from entry m on:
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
};

// The relative error a bilinear step may bring. Measured against the
// full-precision loop on saved views of the seeded paths (bench/
// deep_threshold_bench): 2^-32 moves up to 0.8% of the counts, 2^-40 up to
// 0.2%, 2^-48 no more than no bilinear steps at all (0.04%), for some 10%
// more time than 2^-40 and a third to a quarter of the time without them.
inline constexpr long double kBilinearEpsilon = 0x1p-48L;

// The longest orbit kept: pixels that go on past its end rebase to its start
// and go on correctly, only slower, while memory stays bounded (some 100
// bytes per iteration with its table).
inline constexpr int32_t kLongestOrbit = 1 << 21;

// Pixels of views finer than this count in long doubles: below it the
// deltas, their squares and the bilinear coefficients (up to about 1/span)
// no longer fit a double's exponent.
inline constexpr long double kSmallestDoubleSpan = 1e-290L;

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
  bool Ready() const { return phase_ == Phase::kReady; }
  bool Started() const { return phase_ != Phase::kIdle; }

  const BigReal& X() const { return x_; }
  const BigReal& Y() const { return y_; }
  mpfr_prec_t Bits() const { return x_.Bits(); }
  int32_t Length() const { return length_; }
  // Whether the pixels count in long doubles against this orbit.
  bool LongDeltas() const { return longDeltas_; }
  OrbitTables<double> Doubles() const {
    return {zrD_.data(), ziD_.data(), static_cast<int32_t>(zr_.size()) - 1, &bilinearD_};
  }
  OrbitTables<long double> LongDoubles() const {
    return {zr_.data(), zi_.data(), static_cast<int32_t>(zr_.size()) - 1, &bilinearL_};
  }

 private:
  enum class Phase { kIdle, kOrbit, kTables, kReady };
  template <typename T>
  void BuildTable(BilinearTable<T>& table, const std::vector<T>& zr, const std::vector<T>& zi);

  Phase phase_ = Phase::kIdle;
  BigReal x_, y_;
  int32_t length_ = 0;
  long double deltaBound_ = 0;
  long double epsilon_ = kBilinearEpsilon;
  bool longDeltas_ = false;
  // The iteration's working values.
  BigReal cr_, ci_, bzr_, bzi_, sr_, si_, t_;
  std::vector<long double> zr_, zi_;
  std::vector<double> zrD_, ziD_;
  BilinearTable<double> bilinearD_;
  BilinearTable<long double> bilinearL_;
};
