// How the bilinear steps' threshold was chosen: for each saved view of the
// seeded paths, the deep counts of a 100 x 100 sample of a 600 x 600
// picture under thresholds from 2^-16 to 2^-56 (and none), against the
// full-precision loop: pixels that differ, and the counting time. Views
// finer than kFinestView are left out: the full-precision loop over their
// thousands of bits and tens of thousands of iterations takes hours.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/deep_count.h"
#include "export/saved_view.h"
#include "core/reference_count.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kSide = 600;
constexpr int32_t kEvery = 6;
constexpr long double kFinestView = 1e-400L;

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      argc > 1 ? argv[1] : std::filesystem::path(QUILL_SOURCE_DIR) / "bench/deep_paths";
  const int exponents[] = {16, 24, 32, 40, 48, 56, 0};
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".TVR") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  for (const auto& path : files) {
    SavedView saved;
    std::string message;
    if (!SavedViewFiles().Read(path.string(), saved, message) || !saved.Deep) continue;
    if (saved.Deep->SpanX < kFinestView) continue;
    const DeepView view = DeepViewForSize(*saved.Deep, saved.Width, saved.Height, kSide, kSide);
    const int32_t limit = saved.Iterations;
    const long double step = view.SpanX / (kSide - 1);
    const mpfr_prec_t bits = BitsForStep(step);
    std::vector<int32_t> truth;
    for (int32_t r = kEvery / 2; r < kSide; r += kEvery) {
      for (int32_t c = kEvery / 2; c < kSide; c += kEvery) {
        truth.push_back(ReferenceCount(view, kSide, kSide, c, r, limit, bits));
      }
    }
    std::printf("%s (limit %d):\n", path.filename().c_str(), limit);
    for (const int e : exponents) {
      ReferenceOrbit orbit;
      orbit.Begin(view.CentreX, view.CentreY, bits, limit, std::hypot(view.SpanX, view.SpanY) / 2,
                  view.SpanX, e ? std::ldexp(1.0L, -e) : 0.0L);
      orbit.Finish();
      DeepPixels pixels;
      pixels.Set(view, step, step, orbit);
      int differ = 0;
      size_t k = 0;
      const auto start = Clock::now();
      for (int32_t r = kEvery / 2; r < kSide; r += kEvery) {
        for (int32_t c = kEvery / 2; c < kSide; c += kEvery) {
          differ += pixels.Count(c, r, limit) != truth[k++];
        }
      }
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      std::printf("  threshold %-6s %4d of %zu differ, %8.2f ms\n",
                  e ? ("2^-" + std::to_string(e)).c_str() : "none", differ, truth.size(), ms);
    }
  }
  return 0;
}
