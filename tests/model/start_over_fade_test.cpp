// The soft start-over, end to end: the program runs headless past the depth
// where the zoom starts over, with a shot at every step around it. Before
// it, the canvas is the model's picture exactly; then, for about a second
// of steps, a cross-fade in which every pixel lies between the last frame
// and the model's picture of that step, ever nearer the latter; then the
// model's picture exactly again. F5 pressed during the fade and after it
// saves what the model saves: only what is shown changed.
//
// Environment: QUILL_BIN (the program), QUILL_START_BMP (the start picture).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "tests/model/file_compare.h"
#include "tests/model/model_palette.h"
#include "tests/support/png_image.h"
#include "tests/model/program_run.h"
#include "tests/model/start_picture.h"
#include "tests/model/zoom_model.h"

namespace zoom_model {
namespace {

constexpr int kSide = 400, kWidth = 800, kHeight = 600;
constexpr uint64_t kSeed = 2;
constexpr int kBefore = 3, kAfter = 100;  // shots around the start-over
constexpr int kSaveInFade = 20, kSaveAfter = 95;

// The canvas of a shot or of the model's screen, RGB row by row; -1 where
// the model leaves a pixel open.
std::vector<int> ShotCanvas(const RgbImage& shot) {
  std::vector<int> out(static_cast<size_t>(kSide) * kSide * 3);
  const int left = (kWidth - kSide) / 2, top = (kHeight - kSide) / 2;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const uint8_t* p = &shot.bytes[(static_cast<size_t>(top + y) * shot.width + left + x) * 3];
      for (int c = 0; c < 3; ++c) out[(static_cast<size_t>(y) * kSide + x) * 3 + c] = p[c];
    }
  }
  return out;
}

std::vector<int> ModelCanvas(const ScreenState& screen, int combination) {
  const std::vector<int16_t> indices = ScreenIndices(screen, combination, kSide);
  std::vector<int> out(indices.size() * 3, -1);
  for (size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] < 0) continue;
    const Rgb rgb = PaletteColours()[static_cast<size_t>(indices[i])];
    out[i * 3] = rgb.r;
    out[i * 3 + 1] = rgb.g;
    out[i * 3 + 2] = rgb.b;
  }
  return out;
}

bool Same(const std::vector<int>& shot, const std::vector<int>& model) {
  for (size_t i = 0; i < shot.size(); ++i) {
    if (model[i] >= 0 && shot[i] != model[i]) return false;
  }
  return true;
}

// How far `shot` has gone from `from` towards `to`, over the channels that
// differ widely; negative when a channel lies outside the two by more than
// rounding allows.
double FadeWeight(const std::vector<int>& shot, const std::vector<int>& from,
                  const std::vector<int>& to) {
  double sum = 0;
  int counted = 0;
  for (size_t i = 0; i < shot.size(); ++i) {
    if (from[i] < 0 || to[i] < 0) continue;
    if (shot[i] < std::min(from[i], to[i]) - 1 || shot[i] > std::max(from[i], to[i]) + 1) {
      return -1;
    }
    if (std::abs(to[i] - from[i]) >= 100) {
      sum += static_cast<double>(shot[i] - from[i]) / (to[i] - from[i]);
      ++counted;
    }
  }
  return counted ? sum / counted : -1;
}

TEST(StartOverFade, CrossFadesForASecondAndSavesAsBefore) {
  const char* program = std::getenv("QUILL_BIN");
  const char* start = std::getenv("QUILL_START_BMP");
  ASSERT_TRUE(program && start) << "QUILL_BIN and QUILL_START_BMP must be set";
  RgbPicture picture;
  ASSERT_TRUE(ReadDib(start, picture));

  // The model finds the step that starts over, and keeps its screens and
  // saves from a little before it on.
  ZoomModel model(kSide, FirstCanvas(kSide, picture), kSeed);
  int overAt = 0;
  for (int step = 1; overAt == 0; ++step) {
    ASSERT_TRUE(model.Step()) << "the spot search gave up at step " << step;
    if (!model.StartOvers().empty()) overAt = step;
    ASSERT_LT(step, 40000) << "no start-over";
  }
  ZoomModel replay(kSide, FirstCanvas(kSide, picture), kSeed);
  for (int step = 1; step < overAt - kBefore; ++step) replay.Step();
  std::vector<ScreenState> screens;  // after steps overAt - kBefore ... overAt + kAfter
  std::vector<std::array<SavedView, kPhaseCombinations>> saves;
  for (int step = overAt - kBefore; step <= overAt + kAfter; ++step) {
    replay.Step();
    screens.push_back(replay.Screen());
    if (step == overAt + kSaveInFade || step == overAt + kSaveAfter) {
      saves.emplace_back();
      for (int c = 0; c < kPhaseCombinations; ++c) saves.back()[c] = replay.Save(c);
    }
  }

  // The shots go to the run's working folder; this --input replaces the
  // run's own script.
  std::ostringstream script;
  script << "wait:" << overAt - kBefore << ' ';
  const auto shotAt = [](const std::string& folder, int i) { return ShotPath(folder, i + 1); };
  for (int i = 0; i <= kBefore + kAfter; ++i) {
    if (i > 0) script << "wait:1 ";
    script << "shot:" << shotAt(".", i) << ' ';
    const int step = overAt - kBefore + i;
    if (step == overAt + kSaveInFade || step == overAt + kSaveAfter) script << "key:F5 ";
  }
  script << "key:Escape";
  ProgramRun run = StartProgram(program, start, std::to_string(kSide), kWidth, kHeight, kSeed,
                                {}, {"--input=" + script.str(), "--deep=0"});
  ASSERT_TRUE(run.error.empty()) << run.error;
  FinishProgram(run, 120);
  ASSERT_EQ(run.exit_status, 0) << run.error;
  ASSERT_EQ(run.files.size(), 2u) << run.error;

  std::vector<std::vector<int>> shots;
  for (int i = 0; i <= kBefore + kAfter; ++i) {
    RgbImage shot;
    const std::string path = run.home + "/cwd/" + shotAt(".", i);
    ASSERT_TRUE(ReadPng(path, shot) && shot.width == kWidth && shot.height == kHeight) << path;
    shots.push_back(ShotCanvas(shot));
  }
  // The toggles' starting choice is the one that explains the first shot.
  int combination = -1;
  for (int c = 0; c < kPhaseCombinations && combination < 0; ++c) {
    if (Same(shots[0], ModelCanvas(screens[0], c))) combination = c;
  }
  ASSERT_GE(combination, 0) << "no model picture matches the shot before the start-over";

  const std::vector<int> last = ModelCanvas(screens[kBefore], combination);
  int fadeShots = 0;
  double previous = 0;
  bool over = false;
  for (int i = 0; i <= kBefore + kAfter; ++i) {
    const int step = overAt - kBefore + i;
    const std::vector<int> now = ModelCanvas(screens[static_cast<size_t>(i)], combination);
    if (i <= kBefore || over) {
      EXPECT_TRUE(Same(shots[static_cast<size_t>(i)], now)) << "shot after step " << step;
      continue;
    }
    if (Same(shots[static_cast<size_t>(i)], now)) {
      over = true;
      continue;
    }
    ++fadeShots;
    const double weight = FadeWeight(shots[static_cast<size_t>(i)], last, now);
    EXPECT_GE(weight, previous) << "shot after step " << step << " is no blend further on";
    previous = weight;
  }
  EXPECT_TRUE(over) << "the fade never ended";
  EXPECT_GE(fadeShots, 40);
  EXPECT_LE(fadeShots, 80);
  RecordProperty("fade_shots", fadeShots);
  RecordProperty("start_over_step", overAt);

  std::vector<Mismatch> mismatches;
  for (size_t f = 0; f < 2; ++f) {
    CompareFile(static_cast<int>(f + 1), run.files[f], saves[f][combination], mismatches);
  }
  for (const Mismatch& m : mismatches) {
    ADD_FAILURE() << "QFath0" << m.file << ".TVR line " << m.line << "\n  expected: " << m.expected
                  << "\n  program:  " << m.actual;
  }
  if (!HasFailure()) RemoveHome(run);
}

}  // namespace
}  // namespace zoom_model
