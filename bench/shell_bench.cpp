// The saver as a whole: how soon the real program has its first frame up,
// how much memory it holds while zooming at the largest side, and how many
// zoom steps a headless saver window runs per second over whole cycles.
//
// The program and the start picture are taken from the build folder this
// benchmark was built into (../quillfathom and ../Start.bmp). Every run
// gets scratch XDG homes of its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/device/gdi_inspect.h"
#include "platform/services/services.h"
#include "shell/program_options.h"
#include "shell/saver_window.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path BuildFolder() { return fs::canonical("/proc/self/exe").parent_path().parent_path(); }

// Scratch XDG homes with the start picture and, if given, a side setting.
struct Scratch {
  fs::path root;
  explicit Scratch(const char* side) {
    char pattern[] = "/tmp/quill-bench-XXXXXX";
    root = mkdtemp(pattern);
    fs::create_directories(root / "data/quillfathom");
    fs::create_directories(root / "config/quillfathom");
    fs::create_directories(root / "runtime");
    fs::copy_file(BuildFolder() / "Start.bmp", root / "data/quillfathom/Start.bmp");
    if (side) {
      std::ofstream(root / "config/quillfathom/QuilFath.ini")
          << "[Options]\r\nSide=" << side << "\r\n";
    }
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root / "none").c_str(), 1);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

// Runs the real program to its end; its peak resident memory in KiB, and
// the processor time it took (user and system) in `cpuSeconds` if given.
long RunProgram(const std::vector<std::string>& arguments, bool* ok,
                double* cpuSeconds = nullptr) {
  const std::string program = (BuildFolder() / "quillfathom").string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  *ok = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!*ok) return 0;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  *ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (cpuSeconds) {
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    *cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }
  return usage.ru_maxrss;
}

// From the start of the process to its first frame: the script's first
// event is played only once the queue has run dry after the first paint,
// and Escape ends the run at once, so this is start, first frame, end.
void BM_StartToFirstFrame(benchmark::State& state) {
  Scratch scratch(nullptr);
  for (auto _ : state) {
    bool ok = false;
    RunProgram({"--headless", "--screen=1920x1080", "--input=key:Escape"}, &ok);
    if (!ok) state.SkipWithError("the program did not run");
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak resident memory of a headless run at side 1000 zooming through four
// cycles (2000 steps) on a 1920 x 1080 screen.
void BM_ResidentMemorySide1000(benchmark::State& state) {
  Scratch scratch("1000");
  long peakKiB = 0;
  for (auto _ : state) {
    bool ok = false;
    peakKiB = RunProgram({"--headless", "--screen=1920x1080", "--input=wait:2000 key:Escape"}, &ok);
    if (!ok) state.SkipWithError("the program did not run");
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}
BENCHMARK(BM_ResidentMemorySide1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A whole cycle at side 600 on a 1024 x 768 screen: 299 steps, the last of
// which starts the next cycle.
void BM_HeadlessCycleSide600(benchmark::State& state) {
  Scratch scratch("600");
  ResetDevice();
  SetScreenSize(1024, 768);
  auto* window = new SaverWindow(nullptr, "Quillfathom", SettingsForRun(ProgramOptions{}));
  if (!window->Create()) {
    state.SkipWithError("the saver window could not be made");
    return;
  }
  const int steps = (window->Engine().CanvasWidth - 1) / 2;
  for (auto _ : state) {
    for (int i = 0; i < steps; ++i) window->ZoomStep();
  }
  state.SetItemsProcessed(state.iterations() * steps);
  state.counters["cycles"] = static_cast<double>(window->Engine().ZoomCount);
  window->Teardown(true);
}
BENCHMARK(BM_HeadlessCycleSide600)->Unit(benchmark::kMillisecond);

}  // namespace

// Processor time of 1500 steps (five cycles) at side 600 on one 1920 x 1080
// monitor against two side by side, each with its own zoom: the second
// monitor's zoom should cost about as much as the first's, so two take at
// most 2.2 times one (the counter "two_over_one").
void BM_TwoMonitorsSide600(benchmark::State& state) {
  Scratch scratch("600");
  double one = 0, two = 0;
  for (auto _ : state) {
    bool ok = false;
    double seconds = 0;
    RunProgram({"--headless", "--seed=1", "--screen=1920x1080", "--input=wait:1500 key:Escape"},
               &ok, &seconds);
    one += seconds;
    RunProgram({"--headless", "--seed=1", "--screen=1920x1080,1920x1080",
                "--input=wait:1500 key:Escape"},
               &ok, &seconds);
    two += seconds;
    if (!ok) state.SkipWithError("the program did not run");
  }
  state.counters["one_monitor_cpu_s"] = one / static_cast<double>(state.iterations());
  state.counters["two_monitors_cpu_s"] = two / static_cast<double>(state.iterations());
  state.counters["two_over_one"] = one > 0 ? two / one : 0;
}
BENCHMARK(BM_TwoMonitorsSide600)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
