// The render options and --view among the platform options: taken out
// wherever they stand, refused when malformed, without --render or beside
// each other, and a render start opens no display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display.h"
#include "platform/services/options.h"
#include "platform/services/services.h"
#include "platform/startup.h"
#include "platform/framework/cursor.h"

namespace {

bool Parse(std::vector<const char*> args, PlatformOptions& options, std::string& error) {
  args.insert(args.begin(), "quillfathom");
  return ParsePlatformOptions(static_cast<int>(args.size()), args.data(), nullptr, options, error);
}

TEST(RenderOptions, TakenOutWhereverTheyStand) {
  PlatformOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--threads=3", "/s", "--render=a b.TVR", "--size=3840x2160", "--out=x.png",
                     "--supersample=8"},
                    options, error))
      << error;
  EXPECT_TRUE(options.Render);
  EXPECT_EQ(options.RenderJob.File, "a b.TVR");
  EXPECT_EQ(options.RenderJob.Width, 3840);
  EXPECT_EQ(options.RenderJob.Height, 2160);
  EXPECT_EQ(options.RenderJob.Out, "x.png");
  EXPECT_EQ(options.RenderJob.Threads, 3);
  EXPECT_EQ(options.RenderJob.Supersample, 8);
  EXPECT_EQ(options.Arguments, std::vector<std::string>{"/s"});

  ASSERT_TRUE(Parse({"--headless", "--view=saved views/v.TVR", "/s"}, options, error)) << error;
  EXPECT_EQ(options.ViewFile, "saved views/v.TVR");
  EXPECT_FALSE(options.Render);
  EXPECT_EQ(options.Arguments, std::vector<std::string>{"/s"});
  // An empty chooser's argument: no saved view.
  ASSERT_TRUE(Parse({"--view="}, options, error)) << error;
  EXPECT_TRUE(options.ViewFile.empty());

  ASSERT_TRUE(Parse({"--render=v.TVR"}, options, error));
  EXPECT_EQ(options.RenderJob.Width, 0);  // the file's own size
  EXPECT_EQ(options.RenderJob.Threads, 0);  // every processor
}

TEST(RenderOptions, TheFileApartAndTheHomeFolder) {
  // As a settings app hands a file chooser's choice over: apart, with ~/.
  const char* home = std::getenv("HOME");
  const std::string previousHome = home ? home : "";
  setenv("HOME", "/home/someone/", 1);
  PlatformOptions options;
  std::string error;
  ASSERT_TRUE(Parse({"--root", "--view", "~/.local/share/quillfathom/QFath01.TVR", "/s"}, options,
                    error))
      << error;
  EXPECT_EQ(options.ViewFile, "/home/someone/.local/share/quillfathom/QFath01.TVR");
  EXPECT_EQ(options.Arguments, std::vector<std::string>{"/s"});
  ASSERT_TRUE(Parse({"--render=~/v.TVR", "--out=~/pictures/v.png"}, options, error)) << error;
  EXPECT_EQ(options.RenderJob.File, "/home/someone/v.TVR");
  EXPECT_EQ(options.RenderJob.Out, "/home/someone/pictures/v.png");
  // Only a leading ~/ is the home folder.
  ASSERT_TRUE(Parse({"--view=~other/v.TVR"}, options, error)) << error;
  EXPECT_EQ(options.ViewFile, "~other/v.TVR");
  ASSERT_TRUE(Parse({"--view=a/~/v.TVR"}, options, error)) << error;
  EXPECT_EQ(options.ViewFile, "a/~/v.TVR");
  unsetenv("HOME");
  ASSERT_TRUE(Parse({"--view=~/v.TVR"}, options, error)) << error;
  EXPECT_EQ(options.ViewFile, "~/v.TVR");
  if (home) setenv("HOME", previousHome.c_str(), 1);
  EXPECT_FALSE(Parse({"--view"}, options, error));
}

TEST(RenderOptions, Refusals) {
  const std::vector<std::vector<const char*>> refused = {
      {"--render="},
      {"--render=v.TVR", "--size=0x5"},
      {"--render=v.TVR", "--size=5x"},
      {"--render=v.TVR", "--size=67108865x1"},
      {"--render=v.TVR", "--threads=0"},
      {"--render=v.TVR", "--threads=1025"},
      {"--render=v.TVR", "--out="},
      {"--render=v.TVR", "--supersample=0"},
      {"--render=v.TVR", "--supersample=9"},
      {"--size=20x20"},
      {"--supersample=1"},
      {"--threads=2", "--headless"},
      {"--view=v.TVR", "--render=v.TVR"},
  };
  for (const auto& args : refused) {
    PlatformOptions options;
    std::string error;
    EXPECT_FALSE(Parse(args, options, error)) << args.back();
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(error.empty()) << args.back();
  }
}

TEST(RenderOptions, ARenderStartOpensNoDisplay) {
  // Other cases of this binary may have made a screen already: what counts
  // is that this start neither makes nor changes one.
  DisplayBackend* const display = CurrentDisplay();
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const char* argv[] = {"quillfathom", "--render=v.TVR", "--threads=2", nullptr};
  EXPECT_EQ(PlatformStart(3, const_cast<char**>(argv), nullptr), kPlatformRender);
  EXPECT_EQ(RenderRequested().File, "v.TVR");
  EXPECT_EQ(RenderRequested().Threads, 2);
  EXPECT_EQ(CurrentDisplay(), display);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
}

}  // namespace
