#include "core/deep_orbit.h"

#include <algorithm>
#include <cmath>

#include "core/count_stop.h"

namespace {

// The long double table of a fine view as doubles. A radius below a double's
// range makes its step unused; so does an infinite A, whose radius is then
// far below it. A B beyond a double's range only ever multiplies a deltaC
// that has dropped out of a double (to 0, or far below the step's result):
// it becomes 0 rather than an infinity that would turn the product into NaN.
void KeepAsDoubles(const BilinearTable<long double>& from, BilinearTable<double>& to) {
  const size_t n = from.Ar.size();
  to.Clear();
  to.LevelStart = from.LevelStart;
  to.LevelCount = from.LevelCount;
  to.Ar.resize(n);
  to.Ai.resize(n);
  to.Br.resize(n);
  to.Bi.resize(n);
  to.R2.resize(n);
  auto finiteOr0 = [](long double x) {
    const double d = static_cast<double>(x);
    return std::isfinite(d) ? d : 0.0;
  };
  for (size_t e = 0; e < n; ++e) {
    const double ar = static_cast<double>(from.Ar[e]);
    const double ai = static_cast<double>(from.Ai[e]);
    const bool usable = std::isfinite(ar) && std::isfinite(ai);
    to.Ar[e] = usable ? ar : 0.0;
    to.Ai[e] = usable ? ai : 0.0;
    to.Br[e] = finiteOr0(from.Br[e]);
    to.Bi[e] = finiteOr0(from.Bi[e]);
    to.R2[e] = usable ? static_cast<double>(from.R2[e]) : 0.0;
  }
}

// Z this close to 0 ends the linear start: a delta of kLinearReach is then
// no longer negligible beside it.
constexpr long double kSmallestLinearZ = 0x1p-400L;
// Past this the derivative is left to grow no further: no pixel of a view
// within a long double's range jumps that far.
constexpr long double kLargestDerivative = 0x1p16000L;
// An iteration of the orbit costs a thousand of a pixel's at a deep view's
// precision: it looks at the stop request this often, far more often than
// the pixels' loops must.
constexpr int32_t kOrbitStopCheck = 64;

}  // namespace

void ReferenceOrbit::Begin(const BigReal& x, const BigReal& y, mpfr_prec_t bits, int32_t length,
                           long double deltaBound, long double span, long double epsilon) {
  epsilon_ = epsilon;
  abandoned_.store(false, std::memory_order_relaxed);
  linearStarts_ = span < kSmallestDoubleSpan;
  x_ = x;
  y_ = y;
  x_.SetBits(bits);
  y_.SetBits(bits);
  length_ = std::min(length, kLongestOrbit);
  deltaBound_ = deltaBound;
  for (BigReal* r : {&cr_, &ci_, &bzr_, &bzi_, &sr_, &si_, &t_}) mpfr_set_prec(r->get(), bits);
  mpfr_set(cr_.get(), x_.get(), MPFR_RNDN);
  mpfr_neg(ci_.get(), y_.get(), MPFR_RNDN);
  mpfr_set_zero(bzr_.get(), 1);
  mpfr_set_zero(bzi_.get(), 1);
  zr_.clear();
  zi_.clear();
  zrD_.clear();
  ziD_.clear();
  gapD_.clear();
  gapD_.reserve(std::min(length_, 1 << 16) + 1);
  gapD_.push_back(4);
  // Most orbits escape long before their length.
  zr_.reserve(std::min(length_, 1 << 16) + 1);
  zi_.reserve(std::min(length_, 1 << 16) + 1);
  zr_.push_back(0);
  zi_.push_back(0);
  bilinearD_.Clear();
  bilinearL_.Clear();
  start_.Br.clear();
  start_.Bi.clear();
  start_.Reach.clear();
  start_.Usable = 0;
  phase_ = Phase::kOrbit;
}

bool ReferenceOrbit::Advance(int32_t iterations) {
  if (phase_ == Phase::kOrbit) {
    for (; iterations > 0; --iterations) {
      const int32_t n = static_cast<int32_t>(zr_.size()) - 1;
      const long double lr = zr_.back();
      const long double li = zi_.back();
      // A stopped orbit ends where it is: short, but an orbit like any
      // other, so that nothing counted against it reads past its end.
      if (n >= length_ || lr * lr + li * li >= 4 ||
          (n % kOrbitStopCheck == 0 && n > 0 &&
           (abandoned_.load(std::memory_order_relaxed) || CountingStopRequested()))) {
        phase_ = Phase::kTables;
        break;
      }
      // z := z^2 + c from zr^2, zi^2 and zr zi.
      mpfr_sqr(sr_.get(), bzr_.get(), MPFR_RNDN);
      mpfr_sqr(si_.get(), bzi_.get(), MPFR_RNDN);
      mpfr_mul(t_.get(), bzr_.get(), bzi_.get(), MPFR_RNDN);
      mpfr_sub(bzr_.get(), sr_.get(), si_.get(), MPFR_RNDN);
      mpfr_add(bzr_.get(), bzr_.get(), cr_.get(), MPFR_RNDN);
      mpfr_mul_2ui(bzi_.get(), t_.get(), 1, MPFR_RNDN);
      mpfr_add(bzi_.get(), bzi_.get(), ci_.get(), MPFR_RNDN);
      zr_.push_back(mpfr_get_ld(bzr_.get(), MPFR_RNDN));
      zi_.push_back(mpfr_get_ld(bzi_.get(), MPFR_RNDN));
      mpfr_sqr(gr_.get(), bzr_.get(), MPFR_RNDN);
      mpfr_sqr(gi_.get(), bzi_.get(), MPFR_RNDN);
      mpfr_add(gr_.get(), gr_.get(), gi_.get(), MPFR_RNDN);
      mpfr_ui_sub(gr_.get(), 4, gr_.get(), MPFR_RNDN);
      gapD_.push_back(mpfr_get_d(gr_.get(), MPFR_RNDN));
    }
    if (phase_ == Phase::kOrbit) return false;
    // The tables come in the same call: they cost a few flops per entry.
    return Advance(0);
  }
  if (phase_ == Phase::kTables) {
    zrD_.assign(zr_.begin(), zr_.end());
    ziD_.assign(zi_.begin(), zi_.end());
    if (linearStarts_) {
      BuildTable(bilinearL_, zr_, zi_);
      KeepAsDoubles(bilinearL_, bilinearD_);
      bilinearL_.Clear();
      BuildLinearStart();
    } else {
      BuildTable(bilinearD_, zrD_, ziD_);
    }
    phase_ = Phase::kReady;
  }
  return phase_ == Phase::kReady;
}

void ReferenceOrbit::BuildLinearStart() {
  const int32_t last = static_cast<int32_t>(zr_.size()) - 1;
  start_.Br.assign(static_cast<size_t>(last) + 1, 0);
  start_.Bi.assign(static_cast<size_t>(last) + 1, 0);
  start_.Reach.assign(static_cast<size_t>(last) + 1, 0);
  start_.Usable = std::max(1, last - 1);
  long double br = 1, bi = 0, reach = 1;
  for (int32_t n = 1; n <= last; ++n) {
    start_.Br[n] = br;
    start_.Bi[n] = bi;
    reach = std::max(reach, std::max(std::fabs(br), std::fabs(bi)));
    start_.Reach[n] = reach;
    const long double zr = zr_[n], zi = zi_[n];
    if (n < start_.Usable && std::max(std::fabs(zr), std::fabs(zi)) < kSmallestLinearZ) {
      start_.Usable = n;
    }
    if (reach < kLargestDerivative) {
      const long double nr = 2 * (zr * br - zi * bi) + 1;
      bi = 2 * (zr * bi + zi * br);
      br = nr;
    } else {
      br = bi = 0;
      reach = INFINITY;
    }
  }
}

template <typename T>
void ReferenceOrbit::BuildTable(BilinearTable<T>& table, const std::vector<T>& zr,
                                const std::vector<T>& zi) {
  const int32_t last = static_cast<int32_t>(zr.size()) - 1;
  // Level 0: m = 1 ... last - 2, so that no step lands on the last entry,
  // which may have escaped; the final iterations are always done one by one.
  const int32_t count0 = std::max(0, last - 2);
  const T epsilon = static_cast<T>(epsilon_);
  const T bound = static_cast<T>(deltaBound_);
  // No escape test is made where a step lands or within the iterations it
  // skips. Where a step is valid, |delta_m| < epsilon |Z_m| <= 2 epsilon, so
  // the delta it lands with is below 2 |Z_m| 2 epsilon + (2 epsilon)^2 +
  // deltaC < 9 epsilon + bound. A landing Z that near 2 (the pixel may
  // escape there while the reference does not) takes no step: those
  // iterations are done one by one, each with its test. Without this the
  // pixels near the reference of a view at the end of 80 bits, whose Z_36
  // lay just inside 2, counted 37 where the plain loop counts 36.
  const T nearEscape = 2 - (9 * epsilon + bound);
  const T nearEscape2 = nearEscape * nearEscape;
  table.LevelStart.push_back(0);
  table.LevelCount.push_back(count0);
  for (int32_t k = 0; k < count0; ++k) {
    const int32_t m = k + 1;
    // delta' = 2 Z delta + delta^2 + deltaC: the square is dropped while
    // |delta| stays below epsilon |Z|.
    table.Ar.push_back(2 * zr[m]);
    table.Ai.push_back(2 * zi[m]);
    table.Br.push_back(1);
    table.Bi.push_back(0);
    const bool landsNearEscape = zr[m + 1] * zr[m + 1] + zi[m + 1] * zi[m + 1] >= nearEscape2;
    const T r = landsNearEscape ? T(0) : epsilon * std::sqrt(zr[m] * zr[m] + zi[m] * zi[m]);
    table.R2.push_back(r * r);
  }
  for (int level = 1;; ++level) {
    const int32_t below = table.LevelStart[level - 1];
    const int32_t count = table.LevelCount[level - 1] / 2;
    if (count == 0) break;
    table.LevelStart.push_back(static_cast<int32_t>(table.Ar.size()));
    table.LevelCount.push_back(count);
    for (int32_t k = 0; k < count; ++k) {
      const int32_t x = below + 2 * k;
      const int32_t y = x + 1;
      const T axr = table.Ar[x], axi = table.Ai[x], bxr = table.Br[x], bxi = table.Bi[x];
      const T ayr = table.Ar[y], ayi = table.Ai[y], byr = table.Br[y], byi = table.Bi[y];
      // Second after first: A = Ay Ax, B = Ay Bx + By.
      table.Ar.push_back(ayr * axr - ayi * axi);
      table.Ai.push_back(ayr * axi + ayi * axr);
      table.Br.push_back(ayr * bxr - ayi * bxi + byr);
      table.Bi.push_back(ayr * bxi + ayi * bxr + byi);
      // Valid where the first is and where its result keeps the second valid.
      const T absAx = std::sqrt(axr * axr + axi * axi);
      const T absBx = std::sqrt(bxr * bxr + bxi * bxi);
      const T ry = std::sqrt(table.R2[y]);
      T r = std::min(std::sqrt(table.R2[x]), std::max(T(0), (ry - absBx * bound) / absAx));
      if (!(r > 0)) r = 0;
      table.R2.push_back(r * r);
    }
  }
}
