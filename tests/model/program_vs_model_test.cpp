// The real program against the model, end to end: each configuration runs the
// program headless with F5 pressed right after every cycle start of the first
// ten cycles and a few times in mid-cycle, and every saved parameter file
// must equal, line by line, the text the model expects at that step. The
// screenshot taken before each press must show, in the canvas area, exactly
// the picture the model has on the screen then: that holds the column and
// fill passes to every pixel, which the saved views alone see only through
// the spots they lead to. All runs go at once and the models compute beside
// them.
//
// The long runs go on for 150 cycles with F5 after every cycle start: past
// the depth where 80 bits run out, so the zoom must start over (at least
// twice) from the first image, and the files must go on matching the model
// to the last digit across every start-over. The model is the zoom with the
// Deep setting 0; each long run goes once more with the default, deep: up
// to the cycle where the first starts over, its files are the same byte for
// byte, and from there on each cycle's file carries the deep lines with
// half the spans of the one before, until a deep spot search that fails
// starts the zoom over.
//
// Environment: QUILL_BIN (the program), QUILL_START_BMP (the start picture);
// QUILL_MODEL_CYCLES, when set, runs that many cycles instead of ten, for a
// deeper look by hand; QUILL_MODEL_LONG=all adds the long runs of more
// seeds and of side 600 to the one that always runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <thread>

#include "tests/model/file_compare.h"
#include "tests/model/model_palette.h"
#include "tests/model/program_run.h"
#include "tests/model/start_picture.h"
#include "tests/model/zoom_model.h"
#include "tests/support/png_image.h"

namespace zoom_model {
namespace {

struct Config {
  const char* name;
  const char* side_setting;
  int screen_width, screen_height;
  uint64_t seed;
  int long_cycles = 0;  // 0: the ordinary run's cycles
};

constexpr int kLongCycles = 150;

const Config kShortConfigs[] = {
    {"Side600Seed1", "600", 1024, 768, 1},
    {"Side600Seed12345", "600", 1024, 768, 12345},
    {"Side1000Seed1", "1000", 1280, 1024, 1},
    {"Side1000Seed12345", "1000", 1280, 1024, 12345},
    {"Side400Seed12345", "400", 800, 600, 12345},
    {"FullScreen800x600Seed1", "0", 800, 600, 1},
    {"FullScreen1024x768Seed99", "0", 1024, 768, 99},
    {"FullScreen1024x769Seed5", "0", 1024, 769, 5},
};

const Config kLongConfigs[] = {
    {"Long400Seed2", "400", 800, 600, 2, kLongCycles},
    {"Long400Seed1", "400", 800, 600, 1, kLongCycles},
    {"Long400Seed3", "400", 800, 600, 3, kLongCycles},
    {"Long600Seed1", "600", 1024, 768, 1, kLongCycles},
    {"Long600Seed2", "600", 1024, 768, 2, kLongCycles},
    {"Long600Seed3", "600", 1024, 768, 3, kLongCycles},
};

const std::vector<Config>& AllConfigs() {
  static const std::vector<Config> all = [] {
    std::vector<Config> configs(std::begin(kShortConfigs), std::end(kShortConfigs));
    const char* more = std::getenv("QUILL_MODEL_LONG");
    const bool every = more != nullptr && std::string(more) == "all";
    for (const Config& c : kLongConfigs) {
      configs.push_back(c);
      if (!every) break;
    }
    return configs;
  }();
  return all;
}
void PrintTo(const Config& c, std::ostream* os) { *os << c.name; }

int Cycles(const Config& c) {
  if (c.long_cycles > 0) return c.long_cycles;
  const char* text = std::getenv("QUILL_MODEL_CYCLES");
  const int n = text != nullptr ? std::atoi(text) : 0;
  return n > 0 ? n : 10;
}
constexpr int kRunSeconds = 270;

int EffectiveSide(const Config& c) {
  int side = std::atoi(c.side_setting);
  if (side > 1000) side = 1000;
  if (side == 0) side = std::min(c.screen_height - 40, 1000);
  return side;
}

// F5 right after each cycle start, and inside cycles: after the first step,
// at the middle, on the last step before a cycle ends, at a third.
std::vector<int> SaveSteps(const Config& c, int side) {
  const int cycle = (side - 1) / 2;
  std::vector<int> steps;
  const int cycles = Cycles(c);
  for (int k = 0; k <= cycles; ++k) steps.push_back(k * cycle);
  for (int s : {1, cycle / 2, 3 * cycle + 1, 6 * cycle - 1, 8 * cycle + cycle / 3}) {
    steps.push_back(s);
  }
  for (int k = 10; k < cycles; k += 3) steps.push_back(k * cycle + cycle / 2 + k % 7);
  std::sort(steps.begin(), steps.end());
  steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
  return steps;
}

// One save as the model sees it.
struct ModelSave {
  std::array<SavedView, kPhaseCombinations> views;
  ScreenState screen;
};

struct Outcome {
  const Config* config = nullptr;
  ProgramRun run;
  std::vector<int> save_steps;
  int cycle = 0;
  int expected_files = 0;
  std::string model_error;
  // Per starting-toggle combination, what differs.
  std::vector<Mismatch> mismatches[kPhaseCombinations];
  int best = 0;  // the combination with the fewest mismatches
  std::vector<std::string> screen_mismatches;
  std::vector<int> start_overs;  // the cycles that began as a start-over
  std::vector<int> cycle_start_files;  // per cycle from 1: the file saved at its start
  ProgramRun deep_run;  // a long run once more, with the deep zoom
};

void RunModel(const Config& config, const RgbPicture& picture, Outcome& outcome,
              std::vector<ModelSave>& saves) {
  const int side = EffectiveSide(config);
  ZoomModel model(side, FirstCanvas(side, picture), config.seed);
  int step = 0;
  for (int target : outcome.save_steps) {
    while (step < target && !model.Failed()) {
      model.Step();
      ++step;
    }
    if (model.Failed()) {
      outcome.model_error = "the spot search gave up at step " + std::to_string(step);
      break;
    }
    if (target % outcome.cycle == 0) {
      outcome.cycle_start_files.resize(static_cast<size_t>(target / outcome.cycle + 1), -1);
      outcome.cycle_start_files[static_cast<size_t>(target / outcome.cycle)] =
          static_cast<int>(saves.size()) + 1;
    }
    ModelSave save;
    for (int c = 0; c < kPhaseCombinations; ++c) save.views[static_cast<size_t>(c)] = model.Save(c);
    if (step > 0) save.screen = model.Screen();
    saves.push_back(std::move(save));
  }
  if (model.Failed() && outcome.model_error.empty()) {
    outcome.model_error = "the spot search gave up";
  }
  outcome.start_overs = model.StartOvers();
}

// The canvas area of the shot against the model's screen; the rest of the
// screen (title, saved-path lines, black) is not the zoom's.
void CompareShot(Outcome& o, int press, const ScreenState& screen) {
  const Config& c = *o.config;
  const int side = EffectiveSide(c);
  const std::string path = ShotPath(o.run.shots, press);
  RgbImage shot;
  if (!ReadPng(path, shot) || shot.width != c.screen_width || shot.height != c.screen_height) {
    o.screen_mismatches.push_back("no screenshot of the screen's size at " + path);
    return;
  }
  const std::vector<int16_t> indices = ScreenIndices(screen, o.best, side);
  const int left = (c.screen_width - side) / 2, top = (c.screen_height - side) / 2;
  RgbImage expected = shot;
  int differing = 0;
  std::string first;
  for (int dy = 0; dy < side; ++dy) {
    for (int dx = 0; dx < side; ++dx) {
      const int x = left + dx, y = top + dy;
      const int index = indices[static_cast<size_t>(dy) * side + dx];
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height || index < 0) continue;
      const Rgb want = PaletteColours()[static_cast<size_t>(index)];
      uint8_t* px = &expected.bytes[(static_cast<size_t>(y) * shot.width + x) * 3];
      if (px[0] != want.r || px[1] != want.g || px[2] != want.b) {
        if (differing++ == 0) {
          first = "canvas pixel (" + std::to_string(dx) + ", " + std::to_string(dy) + ")";
        }
      }
      px[0] = want.r;
      px[1] = want.g;
      px[2] = want.b;
    }
  }
  if (differing > 0) {
    char name[32];
    std::snprintf(name, sizeof name, "expected-%02d.png", press);
    const std::string out = o.run.shots + "/" + name;
    WritePng(out, expected);
    const int step = o.save_steps[static_cast<size_t>(press - 1)];
    o.screen_mismatches.push_back(
        "screen before F5 number " + std::to_string(press) + " (after " + std::to_string(step) +
        " steps: cycle " + std::to_string(step / o.cycle + 1) + ", step " +
        std::to_string(step % o.cycle) + " of it): " + std::to_string(differing) +
        " canvas pixels differ, first at " + first + "; compare " + path + " with " + out);
  }
}

std::map<std::string, Outcome>& Outcomes() {
  static std::map<std::string, Outcome> outcomes = [] {
    std::map<std::string, Outcome> all;
    const char* program = std::getenv("QUILL_BIN");
    const char* start = std::getenv("QUILL_START_BMP");
    if (program == nullptr || start == nullptr) return all;
    RgbPicture picture;
    const bool have_picture = ReadDib(start, picture);
    for (const Config& c : AllConfigs()) {
      Outcome& o = all[c.name];
      o.config = &c;
      const int side = EffectiveSide(c);
      o.cycle = (side - 1) / 2;
      o.save_steps = SaveSteps(c, side);
      o.run = StartProgram(program, start, c.side_setting, c.screen_width, c.screen_height,
                           c.seed, o.save_steps, {"--deep=0"});
      if (c.long_cycles > 0) {
        o.deep_run = StartProgram(program, start, c.side_setting, c.screen_width,
                                  c.screen_height, c.seed, o.save_steps);
      }
    }
    const std::vector<Config>& configs = AllConfigs();
    std::vector<std::vector<ModelSave>> saves(configs.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < configs.size(); ++i) {
      Outcome& o = all[configs[i].name];
      if (!have_picture) {
        o.model_error = std::string("the model cannot read ") + start;
        continue;
      }
      threads.emplace_back(RunModel, std::cref(configs[i]), std::cref(picture), std::ref(o),
                           std::ref(saves[i]));
    }
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < configs.size(); ++i) {
      Outcome& o = all[configs[i].name];
      FinishProgram(o.run, kRunSeconds);
      if (configs[i].long_cycles > 0) FinishProgram(o.deep_run, kRunSeconds);
      o.expected_files = static_cast<int>(saves[i].size());
      for (int c = 0; c < kPhaseCombinations; ++c) {
        for (size_t f = 0; f < saves[i].size() && f < o.run.files.size(); ++f) {
          CompareFile(static_cast<int>(f + 1), o.run.files[f],
                      saves[i][f].views[static_cast<size_t>(c)], o.mismatches[c]);
        }
        if (o.mismatches[c].size() < o.mismatches[o.best].size()) o.best = c;
      }
      for (size_t f = 0; f < saves[i].size(); ++f) {
        if (o.save_steps[f] > 0 && !saves[i][f].screen.canvas.empty()) {
          CompareShot(o, static_cast<int>(f + 1), saves[i][f].screen);
        }
      }
    }
    return all;
  }();
  return outcomes;
}

std::string Describe(const Outcome& o, const Mismatch& m) {
  std::ostringstream s;
  const int step = m.file - 1 < static_cast<int>(o.save_steps.size())
                       ? o.save_steps[static_cast<size_t>(m.file - 1)]
                       : -1;
  char name[32];
  std::snprintf(name, sizeof name, "QFath%02d.TVR", m.file);
  s << name << " (F5 after " << step << " steps: cycle " << step / o.cycle + 1 << ", step "
    << step % o.cycle << " of it) line " << m.line << "\n  expected: " << m.expected
    << "\n  program:  " << m.actual;
  return s.str();
}

class ProgramAgainstModel : public ::testing::TestWithParam<Config> {};
// The runs of kLongCycles cycles alone.
class LongRunAgainstModel : public ProgramAgainstModel {};

std::vector<Config> LongConfigs() {
  std::vector<Config> configs;
  for (const Config& c : AllConfigs()) {
    if (c.long_cycles > 0) configs.push_back(c);
  }
  return configs;
}

TEST_P(ProgramAgainstModel, SavedFilesMatch) {
  if (std::getenv("QUILL_BIN") == nullptr || std::getenv("QUILL_START_BMP") == nullptr) {
    FAIL() << "QUILL_BIN and QUILL_START_BMP must name the program and the start picture";
  }
  Outcome& o = Outcomes().at(GetParam().name);
  ASSERT_TRUE(o.model_error.empty()) << o.model_error;
  EXPECT_EQ(o.run.exit_status, 0) << o.run.error << " (scratch home " << o.run.home << ")";
  ASSERT_EQ(static_cast<int>(o.run.files.size()), o.expected_files)
      << "saved files; " << o.run.error << " (scratch home " << o.run.home << ")";
  const auto& list = o.mismatches[o.best];
  for (size_t i = 0; i < list.size() && i < 12; ++i) ADD_FAILURE() << Describe(o, list[i]);
  for (size_t i = 0; i < o.screen_mismatches.size() && i < 6; ++i) {
    ADD_FAILURE() << o.screen_mismatches[i];
  }
  if (list.empty() && o.screen_mismatches.empty() && o.run.exit_status == 0) RemoveHome(o.run);
  std::string overs;
  for (int cycle : o.start_overs) overs += (overs.empty() ? "" : " ") + std::to_string(cycle);
  RecordProperty("start_overs_at_cycles", overs);
}

// Past the end of 80 bits the zoom starts over: the cycle that does shows the
// first cycle again, so what F5 saves at its start is the first file, byte
// for byte, and the run goes on to its last press instead of ending.
TEST_P(LongRunAgainstModel, LongRunsStartOverWithTheFirstCycle) {
  const Config& c = GetParam();
  Outcome& o = Outcomes().at(c.name);
  ASSERT_TRUE(o.model_error.empty()) << o.model_error;
  EXPECT_GE(o.start_overs.size(), 2u) << "start-overs within " << c.long_cycles << " cycles";
  ASSERT_FALSE(o.run.files.empty());
  for (int cycle : o.start_overs) {
    const size_t at = static_cast<size_t>(cycle - 1);
    ASSERT_LT(at, o.cycle_start_files.size());
    const int file = o.cycle_start_files[at];
    ASSERT_GT(file, 0);
    ASSERT_LE(file, static_cast<int>(o.run.files.size())) << "cycle " << cycle;
    EXPECT_EQ(o.run.files[static_cast<size_t>(file - 1)], o.run.files[0])
        << "the file saved as cycle " << cycle << " began";
  }
}

// The value after `label` in a file's text, up to its line end.
std::string ValueOf(const std::string& file, const std::string& label) {
  const size_t at = file.find("\r\n" + label);
  if (at == std::string::npos) return {};
  const size_t from = at + 2 + label.size();
  return file.substr(from, file.find('\r', from) - from);
}

TEST_P(LongRunAgainstModel, LongRunsGoDeepWhereTheyWouldStartOver) {
  const Config& c = GetParam();
  Outcome& o = Outcomes().at(c.name);
  ASSERT_TRUE(o.model_error.empty()) << o.model_error;
  ASSERT_FALSE(o.start_overs.empty());
  EXPECT_EQ(o.deep_run.exit_status, 0) << o.deep_run.error << " (" << o.deep_run.home << ")";
  ASSERT_EQ(o.deep_run.files.size(), o.run.files.size()) << o.deep_run.error;
  // The saves before the cycle that starts over are the same.
  const int end = o.cycle_start_files[static_cast<size_t>(o.start_overs.front() - 1)];
  for (int f = 1; f < end; ++f) {
    ASSERT_EQ(o.deep_run.files[static_cast<size_t>(f - 1)], o.run.files[static_cast<size_t>(f - 1)])
        << "file " << f << " of " << end - 1 << " before the end of 80 bits";
  }
  long double span = 0;
  int deep = 0;
  for (size_t cycle = static_cast<size_t>(o.start_overs.front() - 1);
       cycle < o.cycle_start_files.size(); ++cycle) {
    const int f = o.cycle_start_files[cycle];
    if (f <= 0) continue;
    const std::string& file = o.deep_run.files[static_cast<size_t>(f - 1)];
    const std::string text = ValueOf(file, "Span X:= ");
    if (text.empty()) {
      // A deep image without a spot starts over: that cycle shows the first.
      EXPECT_EQ(file, o.deep_run.files[0]) << "no deep lines in the file of cycle " << cycle + 1;
      break;
    }
    const long double now = std::strtold(text.c_str(), nullptr);
    if (span > 0) {
      EXPECT_EQ(now, span / 2) << "cycle " << cycle + 1;
    }
    span = now;
    ++deep;
  }
  EXPECT_GT(deep, 10) << "deep cycles";
  if (!HasFailure()) RemoveHome(o.deep_run);
}

// The toggles' starting values are one choice of the program's, so one and
// the same combination must explain the mid-cycle views of every run.
TEST(ProgramAgainstModelToggles, OneStartingChoiceForAllRuns) {
  if (Outcomes().empty()) GTEST_SKIP() << "no runs";
  std::string fitting;
  for (int c = 0; c < kPhaseCombinations; ++c) {
    bool all = true;
    for (auto& [name, o] : Outcomes()) all = all && o.mismatches[c].empty();
    if (all) fitting += (fitting.empty() ? "" : ", ") + std::to_string(c);
  }
  EXPECT_FALSE(fitting.empty()) << "no starting combination of the toggles fits every run";
  RecordProperty("fitting_toggle_combinations", fitting);
}

INSTANTIATE_TEST_SUITE_P(Runs, ProgramAgainstModel, ::testing::ValuesIn(AllConfigs()),
                         [](const auto& run) { return std::string(run.param.name); });
INSTANTIATE_TEST_SUITE_P(Runs, LongRunAgainstModel, ::testing::ValuesIn(LongConfigs()),
                         [](const auto& run) { return std::string(run.param.name); });

}  // namespace
}  // namespace zoom_model
