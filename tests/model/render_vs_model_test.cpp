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

#include <cmath>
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

// The pixel grid of a w x h picture of a file: its view, steps and limit.
struct Grid {
  View v;
  long double stepX, stepY;
  int limit;
  // The plane point at grid position (x, y), fractions allowed.
  Point At(long double x, long double y) const {
    return {x * stepX + v.XLow, -(y * stepY + v.YLow)};
  }
  Rgb Colour(Point c) const {
    return PaletteColours()[static_cast<size_t>(
        ZoomModel::ColorIndex(ZoomModel::EscapeCount(c, limit), limit))];
  }
};

// Every pixel's colour(grid, x, y).
template <class PixelColour>
RgbImage ModelImage(const SavedView& f, int w, int h, PixelColour colour) {
  const View v = PictureView(f, w, h);
  const Grid grid{v, (v.XHigh - v.XLow) / (w - 1), (v.YHigh - v.YLow) / (h - 1), f.iterations};
  RgbImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 3)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgb rgb = colour(grid, x, y);
      uint8_t* out = &image.bytes[(static_cast<size_t>(y) * w + x) * 3];
      out[0] = rgb.r;
      out[1] = rgb.g;
      out[2] = rgb.b;
    }
  }
  return image;
}

RgbImage ModelPicture(const SavedView& f, int w, int h) {
  return ModelImage(f, w, h, [](const Grid& g, int x, int y) { return g.Colour(g.At(x, y)); });
}

// The sRGB transfer curve and its inverse, in double.
double Light(uint8_t value) {
  const double v = value / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
uint8_t Encoded(double light) {
  if (light <= 0) return 0;
  if (light >= 1) return 255;
  const double v = light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
  return static_cast<uint8_t>(std::lround(v * 255));
}

// n x n samples per pixel at the centres of n x n equal parts of the
// pixel's square around its point, their colours averaged in linear light,
// row by row and left to right. The samples are the points of a grid n
// times finer whose first point lies (1 - n) / 2n of a pixel before the
// picture's, as the README gives the rule.
RgbImage ModelSupersampled(const SavedView& f, int w, int h, int n) {
  return ModelImage(f, w, h, [n](const Grid& pixels, int x, int y) {
    const long double shift = static_cast<long double>(1 - n) / (2 * n);
    Grid g = pixels;
    g.v.XLow += shift * pixels.stepX;
    g.v.YLow += shift * pixels.stepY;
    g.stepX = pixels.stepX / n;
    g.stepY = pixels.stepY / n;
    double sum[3] = {0, 0, 0};
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const Rgb rgb = g.Colour(g.At(n * x + i, n * y + j));
        sum[0] += Light(rgb.r);
        sum[1] += Light(rgb.g);
        sum[2] += Light(rgb.b);
      }
    }
    return Rgb{Encoded(sum[0] / (n * n)), Encoded(sum[1] / (n * n)), Encoded(sum[2] / (n * n))};
  });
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
      const std::string folder = run.home + "/cwd";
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

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A dense edge of the set, at its own size and at a wider shape: one sample
// is today's picture byte for byte; more are the linear mean of the exact
// colours of their samples, odd counts included.
TEST(RenderAgainstModel, SupersampledPixelsAreTheMeanOfTheirSamples) {
  ASSERT_TRUE(std::getenv("QUILL_BIN")) << "QUILL_BIN must be set";
  const std::string folder = fs::temp_directory_path() / ("quill_supersample_" +
                                                          std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string text =
      "Tessavire File 1.0\r\n\r\nName:= Fractal\r\nFractal:= Mandelbrot\r\n"
      "Low X:= -0.750000000000000000\r\nHigh X:= -0.730000000000000000\r\n"
      "Low Y:= 0.100000000000000000\r\nHigh Y:= 0.120000000000000000\r\n"
      "Width:= 61\r\nHeight:= 61\r\nIterations:= 700\r\nColoringmethod:= Periods\r\n"
      "Palette:= Normal\r\nBandWidth:= 2\r\nGenerated with Quillfathom 1.1\r\n"
      "Use Tessavire 3.0 to view the image\r\n";
  std::ofstream(folder + "/edge.TVR", std::ios::binary) << text;
  const SavedView f = ReadSavedView(text);
  std::string err;
  ASSERT_EQ(RunProgram({"--render=edge.TVR", "--out=plain.png"}, folder, err), 0) << err;
  ASSERT_EQ(RunProgram({"--render=edge.TVR", "--out=one.png", "--supersample=1"}, folder, err), 0)
      << err;
  EXPECT_EQ(FileBytes(folder + "/one.png"), FileBytes(folder + "/plain.png"));

  struct Case {
    int n, w, h;
  };
  for (const Case& c : {Case{2, 61, 61}, Case{4, 61, 61}, Case{3, 90, 41}, Case{4, 90, 41}}) {
    char out[32], samples[32], size[32];
    std::snprintf(out, sizeof out, "s%d-%d.png", c.n, c.w);
    std::snprintf(samples, sizeof samples, "--supersample=%d", c.n);
    std::snprintf(size, sizeof size, "--size=%dx%d", c.w, c.h);
    ASSERT_EQ(RunProgram({"--render=edge.TVR", std::string("--out=") + out, samples, size},
                         folder, err), 0)
        << err;
    RgbImage picture;
    ASSERT_TRUE(ReadPng(folder + "/" + out, picture)) << out << ": " << err;
    const RgbImage expected = ModelSupersampled(f, c.w, c.h, c.n);
    ASSERT_EQ(picture.width, expected.width);
    ASSERT_EQ(picture.height, expected.height);
    size_t differing = 0;
    for (size_t b = 0; b < expected.bytes.size(); b += 3) {
      differing += !std::equal(&expected.bytes[b], &expected.bytes[b] + 3, &picture.bytes[b]);
    }
    if (differing) WritePng(folder + "/expected-" + std::string(out), expected);
    ASSERT_EQ(differing, 0u) << out << " (pictures kept in " << folder << ")";
    // Averaging must have made colours the palette does not hold.
    EXPECT_NE(picture.bytes, ModelPicture(f, c.w, c.h).bytes);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace zoom_model
