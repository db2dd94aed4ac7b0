// The render of saved views against the model, end to end: the real program
// saves views headless with F5 at several depths, then renders each file at
// its own size and at sizes of other shapes; every pixel of every picture
// must be the model's colour for the point the pixel stands for. The model
// reads the file with its own parser, undoes the save's sign rule and
// widens the view by the rule the README gives, independently of the
// program's code.
//
// Environment: QUILL_BIN (the program), QUILL_START_BMP (the start picture).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/model/model_palette.h"
#include "tests/model/program_run.h"
#include "tests/model/zoom_model.h"
#include "tests/support/png_image.h"
#include "tests/support/whole_file.h"

namespace zoom_model {
namespace {
namespace fs = std::filesystem;

RgbImage ModelPicture(const SavedView& f, int w, int h) {
  const View v = PictureView(f, w, h);
  const int limit = f.iterations;
  const long double stepX = (v.XHigh - v.XLow) / (w - 1);
  const long double stepY = (v.YHigh - v.YLow) / (h - 1);
  RgbImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  const auto& palette = PaletteColours();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Point c{static_cast<long double>(x) * stepX + v.XLow,
                    -(static_cast<long double>(y) * stepY + v.YLow)};
      const Rgb rgb = palette[static_cast<size_t>(
          ZoomModel::ColorIndex(ZoomModel::EscapeCount(c, limit), limit))];
      uint8_t* out = &image.bytes[(static_cast<size_t>(y) * w + x) * 3];
      out[0] = rgb.r;
      out[1] = rgb.g;
      out[2] = rgb.b;
    }
  }
  return image;
}

// Runs the program with `args` in `folder`; the exit status, stderr in `err`.
int RunProgram(const std::vector<std::string>& args, const std::string& folder, std::string& err) {
  std::vector<std::string> all{std::getenv("QUILL_BIN")};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string errPath = folder + "/render.err";
  const pid_t pid = fork();
  if (pid == 0) {
    const int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (e < 0 || dup2(e, 2) < 0 || chdir(folder.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  err = ReadWholeFile(errPath);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Config {
  const char* side;
  int screen_width, screen_height;
  uint64_t seed;
  std::vector<int> cycles;  // F5 after that many whole cycles, plus a mid-cycle one
};

// Depths from the start view down to spans near 10^-12, where the 18
// decimals of the file leave only a few digits for the view.
const Config kConfigs[] = {
    {"400", 800, 600, 5, {0, 4, 12, 40}},
    {"600", 1024, 768, 1, {1, 9}},
};

TEST(RenderAgainstModel, SavedViewsRenderPixelForPixel) {
  const char* program = std::getenv("QUILL_BIN");
  const char* start = std::getenv("QUILL_START_BMP");
  ASSERT_TRUE(program && start) << "QUILL_BIN and QUILL_START_BMP must be set";
  for (const Config& config : kConfigs) {
    const int side = std::atoi(config.side);
    const int cycle = (side - 1) / 2;
    std::vector<int> steps;
    for (int c : config.cycles) steps.push_back(c * cycle);
    steps.push_back(config.cycles.back() * cycle + cycle / 3);
    ProgramRun run = StartProgram(program, start, config.side, config.screen_width,
                                  config.screen_height, config.seed, steps);
    ASSERT_TRUE(run.error.empty()) << run.error;
    FinishProgram(run, 240);
    ASSERT_EQ(run.files.size(), steps.size()) << run.error;

    for (size_t i = 0; i < run.files.size(); ++i) {
      const std::string name = "QFath0" + std::to_string(i + 1) + ".TVR";
      const std::string folder = run.home + "/work";
      std::ofstream(folder + "/" + name, std::ios::binary) << run.files[i];
      const SavedView f = ReadSavedView(run.files[i]);
      ASSERT_EQ(f.width, side);
      // The file's own size by default, then wider, taller and the smallest.
      const std::pair<int, int> sizes[] = {{0, 0}, {123, 77}, {61, 150}, {2, 2}};
      for (const auto& [w, h] : sizes) {
        std::vector<std::string> args{"--render=" + name};
        if (w) args.push_back("--size=" + std::to_string(w) + "x" + std::to_string(h));
        const std::string out = w ? "sized.png" : "QFath0" + std::to_string(i + 1) + ".png";
        if (w) args.push_back("--out=" + out);
        std::string err;
        ASSERT_EQ(RunProgram(args, folder, err), 0) << err;
        RgbImage picture;
        ASSERT_TRUE(ReadPng(folder + "/" + out, picture)) << out << ": " << err;
        const RgbImage expected = ModelPicture(f, w ? w : f.width, w ? h : f.height);
        ASSERT_EQ(picture.width, expected.width);
        ASSERT_EQ(picture.height, expected.height);
        size_t differing = 0;
        for (size_t b = 0; b < expected.bytes.size(); b += 3) {
          differing += !std::equal(&expected.bytes[b], &expected.bytes[b] + 3, &picture.bytes[b]);
        }
        if (differing) WritePng(folder + "/expected-" + out, expected);
        EXPECT_EQ(differing, 0u) << config.side << " file " << name << " at "
                                 << expected.width << "x" << expected.height << ", limit "
                                 << f.iterations << " (pictures kept in " << folder << ")";
        if (differing) return;
      }
    }
    RemoveHome(run);
  }
}

}  // namespace
}  // namespace zoom_model
