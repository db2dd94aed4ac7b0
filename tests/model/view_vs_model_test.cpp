// Runs started from a saved view (--view) against the model, end to end. A
// first run saves views at several depths; then the program starts from
// each of them, and from two written by hand (another shape, limits outside
// the tuning range), with F5 at the start, inside cycles and after every
// cycle start. Every file must be the model's started from that view, and
// the screen after the first step must show the model's first image, which
// is counted at every pixel. A start from the saver's own file at its own
// size saves that file again, byte for byte; a deep one reaches the end of
// 80 bits and starts over from the view it was given, and one too deep to
// be halved even once is zoomed into once, then started over from.
//
// Environment: QUILL_BIN (the program), QUILL_START_BMP (the start picture).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/model/file_compare.h"
#include "tests/model/model_palette.h"
#include "tests/model/program_run.h"
#include "tests/model/zoom_model.h"
#include "tests/support/png_image.h"
#include "tests/support/temp_folder.h"

namespace zoom_model {
namespace {
namespace fs = std::filesystem;

constexpr int kRunSeconds = 240;

struct ViewRun {
  const char* name;
  std::string file;  // the parameter file's text
  int side, screen_width, screen_height;
  uint64_t seed;
  int cycles;
  bool same_size;  // the file was saved by the saver at this side
  std::vector<int> steps{};
  ProgramRun run{};
  std::vector<std::array<SavedView, kPhaseCombinations>> expected{};
  ScreenState first_screen{};
  std::vector<int> start_overs{};
  std::vector<int> cycle_start_files{};  // per cycle from 1: its file's number
};

// F5 before any step, after the first step, mid-cycle, and at every cycle start.
std::vector<int> Steps(int side, int cycles) {
  const int cycle = (side - 1) / 2;
  std::vector<int> steps{0, 1, cycle / 2, 2 * cycle + cycle / 3};
  for (int c = 1; c <= cycles; ++c) steps.push_back(c * cycle);
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  return steps;
}

void RunModel(ViewRun& r) {
  const FirstState first = ViewStart(ReadSavedView(r.file), r.side);
  ZoomModel model(r.side, ViewCanvas(first, r.side), r.seed, first);
  const int cycle = (r.side - 1) / 2;
  int step = 0;
  for (int target : r.steps) {
    while (step < target && model.Step()) ++step;
    if (model.Failed()) return;
    if (target == 1) r.first_screen = model.Screen();
    if (target % cycle == 0) {
      r.cycle_start_files.resize(static_cast<size_t>(target / cycle + 1), 0);
      r.cycle_start_files[static_cast<size_t>(target / cycle)] =
          static_cast<int>(r.expected.size()) + 1;
    }
    std::array<SavedView, kPhaseCombinations> views;
    for (int c = 0; c < kPhaseCombinations; ++c) views[static_cast<size_t>(c)] = model.Save(c);
    r.expected.push_back(views);
  }
  r.start_overs = model.StartOvers();
}

// A file as the saver writes it, with other numbers.
std::string WithNumbers(const std::string& text, const std::string& width,
                        const std::string& height, const std::string& iterations) {
  std::string out;
  for (const std::string& line : SplitCrLf(text)) {
    std::string l = line;
    if (l.rfind("Width:= ", 0) == 0) l = "Width:= " + width;
    if (l.rfind("Height:= ", 0) == 0) l = "Height:= " + height;
    if (l.rfind("Iterations:= ", 0) == 0) l = "Iterations:= " + iterations;
    out += (out.empty() ? "" : "\r\n") + l;
  }
  return out;
}

// Canvas pixels of the shot taken before the second F5 (after step 1) that
// are not the model's.
int ShotDifferences(const ViewRun& r, int combination) {
  RgbImage shot;
  if (!ReadPng(ShotPath(r.run.shots, 2), shot)) return -1;
  const std::vector<int16_t> indices = ScreenIndices(r.first_screen, combination, r.side);
  const int left = (r.screen_width - r.side) / 2, top = (r.screen_height - r.side) / 2;
  int differing = 0;
  for (int dy = 0; dy < r.side; ++dy) {
    for (int dx = 0; dx < r.side; ++dx) {
      const int index = indices[static_cast<size_t>(dy) * r.side + dx];
      if (index < 0) continue;
      const Rgb want = PaletteColours()[static_cast<size_t>(index)];
      const uint8_t* px = &shot.bytes[(static_cast<size_t>(top + dy) * shot.width + left + dx) * 3];
      differing += px[0] != want.r || px[1] != want.g || px[2] != want.b;
    }
  }
  return differing;
}

TEST(ViewAgainstModel, RunsFromSavedViewsFollowTheEngine) {
  const char* program = std::getenv("QUILL_BIN");
  const char* start = std::getenv("QUILL_START_BMP");
  ASSERT_TRUE(program && start) << "QUILL_BIN and QUILL_START_BMP must be set";

  // Views the saver saves: mid-cycle at a scheduled limit, after tuning,
  // deep enough that 80 bits run out some twenty cycles further on, and at
  // the last step and the start of every cycle around the end of 80 bits.
  const int cycle400 = 199;
  std::vector<int> saves{3 * cycle400 + 77, 9 * cycle400, 38 * cycle400};
  for (int c = 50; c <= 64; ++c) {
    saves.push_back(c * cycle400 - 1);
    saves.push_back(c * cycle400);
  }
  ProgramRun source = StartProgram(program, start, "400", 800, 600, 5, saves, {"--deep=0"});
  ASSERT_TRUE(source.error.empty()) << source.error;
  FinishProgram(source, kRunSeconds);
  ASSERT_EQ(source.files.size(), saves.size()) << source.error;
  RemoveHome(source);
  const std::string& scheduled = source.files[0];
  const std::string& tuned = source.files[1];
  const std::string& deep = source.files[2];
  // The view on the screen at the end of the last cycle before the zoom
  // started over (the first cycle's view again): halving it is already too
  // fine for 80 bits.
  std::string last;
  for (size_t f = 4; f < source.files.size() && last.empty(); f += 2) {
    if (ReadSavedView(source.files[f]).view.XLow < -3) last = source.files[f - 1];
  }
  ASSERT_FALSE(last.empty()) << "the first run never started over";

  std::vector<ViewRun> runs = {
      {"scheduled, own size", scheduled, 400, 800, 600, 11, 6, true},
      {"tuned, side 600", tuned, 600, 1024, 768, 3, 5, false},
      {"deep, starts over", deep, 400, 800, 600, 2, 26, true},
      {"too deep to halve", last, 400, 800, 600, 4, 3, true},
      {"wide file, limit 20", WithNumbers(tuned, "640", "480", "20"), 400, 800, 600, 7, 4, false},
      {"tall file, limit 5000", WithNumbers(scheduled, "300", "500", "5000"), 400, 800, 600, 9, 3,
       false},
  };
  const TempFolder views("quill-views");
  const std::string& folder = views.Path();
  std::vector<std::thread> models;
  for (size_t i = 0; i < runs.size(); ++i) {
    ViewRun& r = runs[i];
    const std::string path = folder + "/view" + std::to_string(i) + ".TVR";
    std::ofstream(path, std::ios::binary) << r.file;
    r.steps = Steps(r.side, r.cycles);
    // No start picture: the saved view takes its place.
    r.run = StartProgram(program, "", std::to_string(r.side), r.screen_width, r.screen_height,
                         r.seed, r.steps, {"--view=" + path, "--deep=0"});
    models.emplace_back(RunModel, std::ref(r));
  }
  for (auto& t : models) t.join();

  for (ViewRun& r : runs) {
    SCOPED_TRACE(r.name);
    FinishProgram(r.run, kRunSeconds);
    EXPECT_EQ(r.run.exit_status, 0) << r.run.error;
    ASSERT_EQ(r.run.files.size(), r.expected.size()) << r.run.error;
    std::vector<Mismatch> mismatches[kPhaseCombinations];
    int best = 0;
    for (int c = 0; c < kPhaseCombinations; ++c) {
      for (size_t f = 0; f < r.expected.size(); ++f) {
        CompareFile(static_cast<int>(f + 1), r.run.files[f],
                    r.expected[f][static_cast<size_t>(c)], mismatches[c]);
      }
      if (mismatches[c].size() < mismatches[best].size()) best = c;
    }
    for (size_t i = 0; i < mismatches[best].size() && i < 8; ++i) {
      const Mismatch& m = mismatches[best][i];
      ADD_FAILURE() << "file " << m.file << " (F5 after " << r.steps[static_cast<size_t>(m.file - 1)]
                    << " steps) line " << m.line << "\n  expected: " << m.expected
                    << "\n  program:  " << m.actual;
    }
    EXPECT_EQ(ShotDifferences(r, best), 0) << "first image, shots in " << r.run.shots;
    if (r.same_size) {
      EXPECT_EQ(r.run.files[0], r.file) << "the first F5 saves the view given";
    }
    if (std::string(r.name) == "deep, starts over" || std::string(r.name) == "too deep to halve") {
      ASSERT_FALSE(r.start_overs.empty()) << "no start-over within " << r.cycles << " cycles";
      for (int at : r.start_overs) {
        const int file = r.cycle_start_files[static_cast<size_t>(at - 1)];
        ASSERT_GT(file, 0);
        EXPECT_EQ(r.run.files[static_cast<size_t>(file - 1)], r.file) << "cycle " << at;
      }
    }
    if (!HasFailure()) RemoveHome(r.run);
  }
}

}  // namespace
}  // namespace zoom_model
