// How exact the deep counts are: for each deep parameter file given, the
// picture's pixels on a grid of every STEP-th column and row counted as the
// render counts them (the arithmetic set, started at the file's view) and
// by the full-precision loop (core/reference_count.h), and the share
// that agree; --size=WxH counts the picture `--render --size=WxH` draws
// instead of the file's own size. A pixel that differs is a missed spike when the deep count
// equals the deep count of one of its four neighbours while the full
// precision one is higher: an isolated pixel of the set's detail that the
// deltas did not see. The rest are shown as other.
//
//   deep_exactness_bench [--step=N] [--size=WxH] [--list] FILE.TVR ...
//
// --list prints each pixel that differs: column, row, deep and true count.
// Files without the deep lines are left out. It prints one line a file and
// a total; nothing is asserted.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/deep_view.h"
#include "export/saved_view.h"
#include "core/reference_count.h"
#include "zoom/arithmetic_set.h"

namespace {

struct Tally {
  long sampled = 0, equal = 0, spikes = 0, other = 0;
};

void CountRow(const PlaneArithmetic& arithmetic, const PixelGrid& grid, int32_t row, int32_t width,
              int32_t limit, std::vector<int32_t>& counts) {
  arithmetic.CountLine(grid, {0, row, 1, 0, width}, limit, false, counts.data());
}

// The picture's size: the file's own unless --size gave one (0 x 0).
struct PictureSize {
  int32_t Width = 0, Height = 0;
};

bool Measure(const std::string& path, int step, PictureSize size, bool list, Tally& total) {
  SavedView saved;
  std::string message;
  if (!SavedViewFiles().Read(path, saved, message)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), message.c_str());
    return false;
  }
  if (!saved.Deep) return true;
  const int32_t w = size.Width ? size.Width : saved.Width;
  const int32_t h = size.Height ? size.Height : saved.Height;
  const int32_t limit = saved.Iterations;
  const DeepView view = DeepViewForSize(*saved.Deep, saved.Width, saved.Height, w, h);
  ArithmeticSet arithmetics;
  PixelGrid grid;
  if (!arithmetics.StartAt(view, w, h, limit, grid)) return false;
  const PlaneArithmetic& deep = arithmetics.Current();
  const mpfr_prec_t bits = BitsForStep(std::min(view.SpanX, view.SpanY) / (w - 1));
  const auto start = std::chrono::steady_clock::now();
  Tally tally;
  std::vector<int32_t> above(w), here(w), below(w);
  for (int32_t row = step / 2; row < h; row += step) {
    CountRow(deep, grid, row, w, limit, here);
    if (row > 0) CountRow(deep, grid, row - 1, w, limit, above);
    if (row + 1 < h) CountRow(deep, grid, row + 1, w, limit, below);
    for (int32_t column = step / 2; column < w; column += step) {
      const int32_t count = here[column];
      const int32_t truth = ReferenceCount(view, w, h, column, row, limit, bits);
      ++tally.sampled;
      if (count == truth) {
        ++tally.equal;
        continue;
      }
      const bool neighbourLevel = (column > 0 && here[column - 1] == count) ||
                                  (column + 1 < w && here[column + 1] == count) ||
                                  (row > 0 && above[column] == count) ||
                                  (row + 1 < h && below[column] == count);
      if (list) std::printf("  %d,%d: deep %d, full precision %d\n", column, row, count, truth);
      if (neighbourLevel && truth > count) {
        ++tally.spikes;
      } else {
        ++tally.other;
      }
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const char* slash = std::strrchr(path.c_str(), '/');
  std::printf("%-16s %dx%d span %.3Le limit %6d: %ld sampled, %.2f%% equal, %ld missed spikes, "
              "%ld other (%.1f s)\n",
              slash ? slash + 1 : path.c_str(), w, h, std::min(view.SpanX, view.SpanY), limit,
              tally.sampled, 100.0 * tally.equal / tally.sampled, tally.spikes, tally.other,
              seconds);
  std::fflush(stdout);
  total.sampled += tally.sampled;
  total.equal += tally.equal;
  total.spikes += tally.spikes;
  total.other += tally.other;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int step = 10;
  bool list = false;
  PictureSize size;
  Tally total;
  bool ok = true;
  for (int k = 1; k < argc; ++k) {
    if (std::strncmp(argv[k], "--step=", 7) == 0) {
      step = std::max(1, std::atoi(argv[k] + 7));
      continue;
    }
    if (std::strncmp(argv[k], "--size=", 7) == 0) {
      if (std::sscanf(argv[k] + 7, "%dx%d", &size.Width, &size.Height) != 2 || size.Width < 2 ||
          size.Height < 2) {
        std::fprintf(stderr, "deep_exactness_bench: --size wants WxH, each at least 2\n");
        return 2;
      }
      continue;
    }
    if (std::strcmp(argv[k], "--list") == 0) {
      list = true;
      continue;
    }
    ok = Measure(argv[k], step, size, list, total) && ok;
  }
  if (total.sampled > 0) {
    std::printf("all: %ld sampled, %.3f%% equal, %.3f%% missed spikes, %.3f%% other\n",
                total.sampled, 100.0 * total.equal / total.sampled,
                100.0 * total.spikes / total.sampled, 100.0 * total.other / total.sampled);
  }
  return ok ? 0 : 1;
}
