// CPU per twofold zoom against XaoS. One cycle of the saver at side 600 on
// a 600 x 600 headless screen, limit 658, the new image 1.46e-3 wide: its
// 299 steps, frames included, and the start of the next cycle. XaoS zooms
// the same view from 2.92e-3 to 1.46e-3 wide over 300 frames at 600 x 600
// with the same limit, one thread, rendering offscreen with its PNG writing
// preloaded away. XaoS's `view` and `morphview` take the whole width and
// height, not the half of them. XaoS's figure is also given net of a run that renders
// only the first frame, which takes out its start-up (and that frame).
// The same cycle counting one point at a time is shown beside it. Skipped
// with a message when xaos is not installed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/one_by_one.h"
#include "platform/device/gdi.h"
#include "platform/services/services.h"
#include "zoom/draw_palette.h"
#include "zoom/engine_canvases.h"
#include "zoom/zoom_engine.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int16_t kSide = 600;
constexpr int16_t kLimit = 658;
// A view in the valley between the main cardioid and the period-2 bulb,
// full of detail at this width.
constexpr long double kCentreRe = -0.74364L;
constexpr long double kCentreIm = 0.13182L;
constexpr long double kHalfShownWidth = 1.46e-3L;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct CycleCost {
  double total;
  double frames;
};

// One cycle from a picture of the shown view; the start that halves it to
// the new image runs before the timing, the next cycle's start inside it.
template <class EngineType>
CycleCost OneCycle() {
  SetScreenSize(kSide, kSide);
  HPALETTE palette = BuildDrawPalette();
  CycleCost cost{};
  {
    EngineType w(ZoomEngine::EngineSetup{kSide, kSide, kSide, palette});
    MakeEngineCanvases(w);
    w.TargetView = {kCentreRe - kHalfShownWidth, kCentreRe + kHalfShownWidth,
                    -kCentreIm - kHalfShownWidth, -kCentreIm + kHalfShownWidth};
    w.MaxIterations = kLimit;
    w.ZoomCount = 6;  // past the fixed limits
    DrawTargetView(w, kLimit);
    UseSeedReadings(1);
    w.StartZoom();
    w.AutoTune = 0;  // the limit stays 658

    std::vector<RECT> shown;
    shown.reserve(kSide / 2);
    const int16_t cycle = w.ZoomCount;
    const double start = CpuSeconds();
    while (w.ZoomCount == cycle) {
      w.ZoomStep();
      shown.push_back(w.SourceRect);
    }
    cost.total = CpuSeconds() - start;

    // The frames alone, replayed: the cycle's SourceRects stretched again.
    HDC screen = GetDC(HWND{});
    const double framesStart = CpuSeconds();
    for (const RECT& rect : shown) {
      w.SourceRect = rect;
      HPALETTE previous = SelectPalette(screen, palette, FALSE);
      RealizePalette(screen);
      w.StretchSourceRect(screen);
      SelectPalette(screen, previous, FALSE);
    }
    cost.frames = CpuSeconds() - framesStart;
    ReleaseDC(HWND{}, screen);
    ReleaseEngineCanvases(w);
  }
  DeleteDrawPalette(palette);
  return cost;
}

// XaoS's CPU seconds (user and system) for a script, or a negative value
// when it could not be run.
double XaosSeconds(const fs::path& folder, const std::string& script) {
  const fs::path file = folder / "zoom.xaf";
  std::ofstream(file) << script;
  const std::string base = (folder / "frame").string();
  std::vector<std::string> args = {"xaos",        "-threads",  "1",       "-render",
                                   file.string(), "-size",     "600x600", "-renderframerate",
                                   "30",          "-basename", base};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen",
                                  std::string("LD_PRELOAD=") + XAOS_NO_PNG,
                                  "XDG_RUNTIME_DIR=" + folder.string()};
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("LD_PRELOAD=", 0) && entry.rfind("QT_QPA_PLATFORM=", 0) &&
        entry.rfind("XDG_RUNTIME_DIR=", 0)) {
      env.push_back(entry);
    }
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "xaos", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A XaoS view of the whole `width` (and as high) about the centre.
std::string XaosView(long double width) {
  char text[128];
  snprintf(text, sizeof text, "%.17Lg %.17Lg %.6Lg %.6Lg", kCentreRe, kCentreIm, width, width);
  return text;
}

void BM_TwofoldZoomAgainstXaos(benchmark::State& state) {
  char pattern[] = "/tmp/quill-xaos-XXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("no scratch folder for XaoS's output");
    return;
  }
  const fs::path folder = pattern;
  const std::string head = "(initstate)\n(formula 'mandel)\n(maxiter " + std::to_string(kLimit) +
                           ")\n(view " + XaosView(2 * kHalfShownWidth) + ")\n";
  const std::string zoom =
      head + "(morphview " + XaosView(kHalfShownWidth) + ")\n(usleep 10000000)\n";
  const std::string still = head + "(usleep 33333)\n";

  double ours = 1e9, frames = 1e9, oneByOne = 1e9, xaos = 1e9, xaosStill = 1e9;
  for (auto _ : state) {
    const CycleCost cost = OneCycle<ZoomEngine>();
    ours = std::min(ours, cost.total);
    frames = std::min(frames, cost.frames);
    oneByOne = std::min(oneByOne, OneCycle<OneByOne>().total);
    const double z = XaosSeconds(folder, zoom);
    const double s = XaosSeconds(folder, still);
    if (z < 0 || s < 0) break;
    xaos = std::min(xaos, z);
    xaosStill = std::min(xaosStill, s);
  }
  fs::remove_all(folder);
  state.counters["ours_s"] = ours;
  state.counters["ours_frames_s"] = frames;
  state.counters["ours_one_by_one_s"] = oneByOne;
  if (xaos == 1e9) {
    state.SkipWithError("xaos is not installed or did not run: no comparison");
    return;
  }
  state.counters["xaos_s"] = xaos;
  state.counters["xaos_net_s"] = xaos - xaosStill;
  state.counters["ratio"] = ours / xaos;
  state.counters["ratio_to_net"] = ours / (xaos - xaosStill);
}
BENCHMARK(BM_TwofoldZoomAgainstXaos)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
