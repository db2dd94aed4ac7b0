// The lanes' kernel: one template for any lane count, built once for SSE2
// (two lanes, every x86-64) and once inside an AVX2 function (four), with
// GCC's vector types, whose element operations are the scalar ones.
#include "core/deep_count_lanes.h"

#include <algorithm>

namespace {

// The most iterations the lanes run between two looks at what each lane is
// due next; also the length of kNowhere.
constexpr int32_t kRun = 256;
// What an idle lane reads as its orbit, and a lane past the bilinear table
// as its radii: zeros, which raise no event.
alignas(64) constexpr double kNowhere[kRun + 1] = {};

// The pixels a call counts, k = 0 ... n - 1: a line's or a list's.
struct PixelSource {
  const PixelLine* Line;
  const PixelAt* At;
  void Pixel(int32_t k, int32_t& column, int32_t& row) const {
    if (Line) {
      column = Line->Column + k * Line->ColumnStep;
      row = Line->Row + k * Line->RowStep;
    } else {
      column = At[k].Column;
      row = At[k].Row;
    }
  }
};

// N doubles side by side.
template <int N>
struct LaneVector;
template <>
struct LaneVector<2> {
  typedef double Type __attribute__((vector_size(16)));
};
template <>
struct LaneVector<4> {
  typedef double Type __attribute__((vector_size(32)));
};

// The pixels in N lanes between two perturbed iterations, lane k's state
// element k of the vectors (as the kernel loads them) and of the arrays,
// and the scalar loop's pieces around its perturbed iteration
// (DeepEscapeFrom): Before, from the top of its body to the iteration,
// After, from the iteration to the end of the body, for one lane at a time.
template <int N>
class Lanes {
 public:
  using V = typename LaneVector<N>::Type;
  V Dr, Di, Dcr, Dci;
  int32_t M[N], Iteration[N], Pause[N];
  int32_t Pixel[N];  // -1: idle

  Lanes(const DeepPixels& pixels, const PixelSource& source, int32_t count, int32_t limit,
        bool stopAtLimit, int32_t* counts)
      : pixels_(pixels),
        orbit_(pixels.Orbit()),
        table_(*orbit_.Bilinear),
        levels_(static_cast<int>(table_.LevelStart.size())),
        firstLevel_(FirstLevelOf(table_)),
        source_(source),
        limit_(limit),
        stopAtLimit_(stopAtLimit),
        counts_(counts),
        count_(count),
        stop_(count) {
    for (int k = 0; k < N; ++k) {
      Idle(k);
      Take(k);
    }
  }

  bool Busy() const {
    for (int k = 0; k < N; ++k) {
      if (Pixel[k] >= 0) return true;
    }
    return false;
  }
  // How many counts were made: all, or up to the first at the limit.
  int32_t Made() const { return stop_ == count_ ? count_ : stop_ + 1; }

  // Iterations lane k can go before it is due at one of the scalar loop's
  // integer tests: the orbit's end, the pause, the end of level 0 (past
  // which the lane's radii are no longer read). inTable: whether they are.
  int32_t Ahead(int k, bool& inTable) const {
    int32_t ahead = std::min(orbit_.Last - M[k], Pause[k] - Iteration[k]);
    inTable = M[k] < firstLevel_;
    if (inTable) ahead = std::min(ahead, firstLevel_ - M[k]);
    return ahead;
  }

  // Lane k after a perturbed iteration that raised one of the scalar
  // loop's tests: on to its next iteration, or done and on to the next
  // pixel. A lane that has just rebased takes its next iteration here too:
  // the one after it (at entry 1) is where bilinear steps begin again.
  void After(int k) {
    for (;;) {
      const int32_t m = M[k];
      const double dr = Dr[k], di = Di[k];
      const double r = orbit_.Zr[m] + dr;
      const double i = orbit_.Zi[m] + di;
      const double z2 = r * r + i * i;
      if (EscapesAt(orbit_, m, dr, di, z2)) {
        Finish(k, Iteration[k]);
        return;
      }
      if (Iteration[k] == Pause[k]) {
        if (Iteration[k] == limit_ || CountingStopRequested()) {
          Finish(k, limit_);
          return;
        }
        Pause[k] = NextStopCheck(Iteration[k], limit_);
      }
      if (z2 < dr * dr + di * di || m == orbit_.Last) {
        Dr[k] = r;
        Di[k] = i;
        M[k] = 0;
      }
      if (!Before(k)) {
        Finish(k, limit_);
        return;
      }
      if (M[k] != 0) return;
      Iterate(k);
    }
  }

 private:
  // From the top of the scalar loop's body to its perturbed iteration;
  // false where the count ends with the limit on the way.
  bool Before(int k) {
    double dr = Dr[k], di = Di[k];
    const bool on = BilinearSteps(table_, levels_, firstLevel_, Dcr[k], Dci[k], dr, di, M[k],
                                  Iteration[k], Pause[k], limit_);
    Dr[k] = dr;
    Di[k] = di;
    if (!on) return false;
    if (Iteration[k] >= Pause[k]) {
      if (Iteration[k] >= limit_ || CountingStopRequested()) return false;
      Pause[k] = NextStopCheck(Iteration[k], limit_);
    }
    return true;
  }

  // The scalar loop's perturbed iteration, for lane k alone.
  void Iterate(int k) {
    const double Zr = orbit_.Zr[M[k]], Zi = orbit_.Zi[M[k]];
    const double dr = Dr[k], di = Di[k], dcr = Dcr[k], dci = Dci[k];
    Dr[k] = 2 * (Zr * dr - Zi * di) + (dr - di) * (dr + di) + dcr;
    Di[k] = 2 * (Zr * di + Zi * dr) + 2 * dr * di + dci;
    ++M[k];
    ++Iteration[k];
  }

  // Lane k's pixel is done; the lane takes the next.
  void Finish(int k, int32_t value) {
    const int32_t p = Pixel[k];
    counts_[p] = value;
    Pixel[k] = -1;
    if (stopAtLimit_ && value == limit_ && p < stop_) {
      stop_ = p;
      for (int j = 0; j < N; ++j) {
        if (Pixel[j] > stop_) Idle(j);
      }
    }
    Take(k);
  }

  // Lane k takes the next pixel that is not done before its first
  // iteration, or goes idle.
  void Take(int k) {
    while (next_ < stop_) {
      const int32_t p = next_++;
      int32_t column = 0, row = 0;
      source_.Pixel(p, column, row);
      const DeepStart start = pixels_.StartOf(column, row, limit_);
      Pixel[k] = p;
      if (start.N < limit_) {
        Dcr[k] = start.Dcr;
        Dci[k] = start.Dci;
        Dr[k] = start.Dr;
        Di[k] = start.Di;
        M[k] = Iteration[k] = start.N;
        Pause[k] = NextStopCheck(start.N, limit_);
        if (Before(k)) return;
      }
      counts_[p] = limit_;
      if (stopAtLimit_ && p < stop_) stop_ = p;
    }
    Idle(k);
  }

  void Idle(int k) {
    Pixel[k] = -1;
    Dr[k] = Di[k] = Dcr[k] = Dci[k] = 0;
    M[k] = Iteration[k] = Pause[k] = 0;
  }

  const DeepPixels& pixels_;
  const OrbitTables<double>& orbit_;
  const BilinearTable<double>& table_;
  const int levels_;
  const int32_t firstLevel_;
  const PixelSource& source_;
  const int32_t limit_;
  const bool stopAtLimit_;
  int32_t* const counts_;
  const int32_t count_;
  int32_t next_ = 0;
  // The first pixel counted at the limit with stopAtLimit (none after it
  // is needed), or the count.
  int32_t stop_;
};

// The counts in N lanes. The lanes run together while none is due at a
// test of the scalar loop that is not a plain go-on: an escape near or past
// the circle, a rebase, a bilinear step that may be valid, the pause, the
// orbit's end. Then those lanes alone take the scalar loop's pieces, and a
// lane that is done takes the next pixel. The vectors live in this one
// function: they never cross a call, whose convention for them may differ.
template <int N>
[[gnu::always_inline]] inline int32_t CountInLanes(const DeepPixels& pixels,
                                                   const PixelSource& source, int32_t count,
                                                   int32_t limit, bool stopAtLimit,
                                                   int32_t* counts) {
  using V = typename LaneVector<N>::Type;
  const OrbitTables<double>& orbit = pixels.Orbit();
  const double* const zr = orbit.Zr;
  const double* const zi = orbit.Zi;
  const double* const r2 = orbit.Bilinear->R2.data();
  Lanes<N> lanes(pixels, source, count, limit, stopAtLimit, counts);
  const V two = V{} + 2.0;
  const V nearEscape = V{} + (4 - kNearEscape);
  while (lanes.Busy()) {
    // Where each lane reads its orbit and its radii in this run.
    const double* zrAt[N];
    const double* ziAt[N];
    const double* r2At[N];
    int32_t ahead[N];
    int32_t run = kRun;
    for (int k = 0; k < N; ++k) {
      if (lanes.Pixel[k] < 0) {
        zrAt[k] = ziAt[k] = r2At[k] = kNowhere;
        ahead[k] = kRun + 1;
        continue;
      }
      bool inTable = false;
      ahead[k] = lanes.Ahead(k, inTable);
      run = std::min(run, ahead[k]);
      zrAt[k] = zr + lanes.M[k];
      ziAt[k] = zi + lanes.M[k];
      // The radius of the entry before the lane's m: r2At[k][s - 1] after s
      // iterations.
      r2At[k] = inTable ? r2 + lanes.M[k] : kNowhere;
    }
    V dr = lanes.Dr, di = lanes.Di, Zr, Zi;
    const V dcr = lanes.Dcr, dci = lanes.Dci;
    for (int k = 0; k < N; ++k) {
      Zr[k] = zrAt[k][0];
      Zi[k] = ziAt[k][0];
    }
    int32_t s = 0;
    decltype(V{} < V{}) due;
    for (;;) {
      // The scalar loop's perturbed iteration, lane by lane the same
      // expression in the same order.
      const V nr = two * (Zr * dr - Zi * di) + (dr - di) * (dr + di) + dcr;
      const V ni = two * (Zr * di + Zi * dr) + two * dr * di + dci;
      dr = nr;
      di = ni;
      ++s;
      V radius = {};
      for (int k = 0; k < N; ++k) {
        Zr[k] = zrAt[k][s];
        Zi[k] = ziAt[k][s];
        radius[k] = r2At[k][s - 1];
      }
      const V r = Zr + dr;
      const V i = Zi + di;
      const V z2 = r * r + i * i;
      const V d2 = dr * dr + di * di;
      // Near or past the circle, a rebase, a bilinear step that may be
      // valid (the next body's first test).
      due = (z2 >= nearEscape) | (z2 < d2) | (d2 < radius);
      // Whether any lane is due, folded to two lanes first.
      bool raised;
      if constexpr (N == 4) {
        const auto fold =
            __builtin_shufflevector(due, due, 0, 1) | __builtin_shufflevector(due, due, 2, 3);
        raised = (fold[0] | fold[1]) != 0;
      } else {
        raised = (due[0] | due[1]) != 0;
      }
      if (raised || s == run) break;
    }
    lanes.Dr = dr;
    lanes.Di = di;
    for (int k = 0; k < N; ++k) {
      if (lanes.Pixel[k] < 0) continue;
      lanes.M[k] += s;
      lanes.Iteration[k] += s;
    }
    for (int k = 0; k < N; ++k) {
      if (lanes.Pixel[k] >= 0 && (due[k] != 0 || ahead[k] == s)) lanes.After(k);
    }
  }
  return lanes.Made();
}

using LaneCount = int32_t (*)(const DeepPixels&, const PixelSource&, int32_t, int32_t, bool,
                              int32_t*);

int32_t CountInTwoLanes(const DeepPixels& pixels, const PixelSource& source, int32_t count,
                        int32_t limit, bool stopAtLimit, int32_t* counts) {
  return CountInLanes<2>(pixels, source, count, limit, stopAtLimit, counts);
}

#if defined(__x86_64__) || defined(__i386__)
#define QUILL_DEEP_AVX2 1
__attribute__((target("avx2"))) int32_t CountInFourLanes(const DeepPixels& pixels,
                                                         const PixelSource& source, int32_t count,
                                                         int32_t limit, bool stopAtLimit,
                                                         int32_t* counts) {
  return CountInLanes<4>(pixels, source, count, limit, stopAtLimit, counts);
}
#endif

int32_t CountOneByOne(const DeepPixels& pixels, const PixelSource& source, int32_t count,
                      int32_t limit, bool stopAtLimit, int32_t* counts) {
  for (int32_t k = 0; k < count; ++k) {
    int32_t column = 0, row = 0;
    source.Pixel(k, column, row);
    counts[k] = pixels.Count(column, row, limit);
    if (stopAtLimit && counts[k] == limit) return k + 1;
  }
  return count;
}

LaneCount CounterFor(DeepLanes lanes) {
  switch (lanes) {
    case DeepLanes::kOne:
      return CountOneByOne;
    case DeepLanes::kTwo:
      return CountInTwoLanes;
    case DeepLanes::kFour:
#ifdef QUILL_DEEP_AVX2
      if (HasDeepLanes(DeepLanes::kFour)) return CountInFourLanes;
#endif
      break;
  }
  return CountInTwoLanes;
}

}  // namespace

bool HasDeepLanes(DeepLanes lanes) {
#ifdef QUILL_DEEP_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (lanes == DeepLanes::kFour) return avx2;
#else
  if (lanes == DeepLanes::kFour) return false;
#endif
  return true;
}

DeepLanes WidestDeepLanes() {
  return HasDeepLanes(DeepLanes::kFour) ? DeepLanes::kFour : DeepLanes::kTwo;
}

int32_t CountDeepLine(const DeepPixels& pixels, const PixelLine& line, int32_t limit,
                      bool stopAtLimit, int32_t* counts, DeepLanes lanes) {
  if (line.Count <= 0) return 0;
  return CounterFor(lanes)(pixels, {&line, nullptr}, line.Count, limit, stopAtLimit, counts);
}

void CountDeepPixels(const DeepPixels& pixels, const PixelAt* at, int32_t n, int32_t limit,
                     int32_t* counts, DeepLanes lanes) {
  if (n <= 0) return;
  CounterFor(lanes)(pixels, {nullptr, at}, n, limit, false, counts);
}
