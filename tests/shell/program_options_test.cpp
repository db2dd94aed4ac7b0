// The program's options among the platform's: --side, the switches, --view,
// the run's settings they make, and the render options taken out wherever they stand, refused when malformed,
// the render options without --render or beside --view, the refusals in
// the order of the command line, and a render start opens no display.
#include "shell/program_options.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/display.h"
#include "platform/framework/cursor.h"
#include "platform/services/options.h"
#include "platform/services/services.h"
#include "tests/support/temp_folder.h"

namespace {

// The platform's options and the program's of one command line.
struct Parsed : PlatformOptions, ProgramOptions {};

// Runs one command line through the platform's parser with the program's options hooked in. The
// vector is taken by value, so putting the program name in front as argv[0] leaves the caller's
// table unchanged.
bool Parse(std::vector<const char*> args, Parsed& options, std::string& error) {
  args.insert(args.begin(), "quillfathom");
  // Both halves are bases of the one Parsed object: the hook fills this one while the parser fills
  // the platform's, so a single pass sets them together.
  ProgramOptions& program = options;
  SaverCommandLine commandLine(program);
  return ParsePlatformOptions(static_cast<int>(args.size()), args.data(), nullptr, options, error,
                              &commandLine);
}

// HasSide tells an option that was given from one left out, which Side alone cannot do, since
// --side=0 is a legal value.
TEST(SideOption, ReadAsTheStoredSettingWouldBe) {
  struct Case {
    std::vector<const char*> Argv;
    int Side;
  };
  // Too large a number stops at the end of int instead of wrapping: 4294967295 cut to 32 bits
  // would be -1, and its negative would be 1. A sign and leading zeros are accepted, so +007 reads
  // as 7.
  const Case cases[] = {
      {{"--side=800", "--root", "/s"}, 800},
      {{"--side=0"}, 0},
      {{"--side=-5"}, -5},
      {{"--side=+007"}, 7},
      {{"--side=4294967295"}, INT_MAX},
      {{"--side=-4294967295"}, INT_MIN},
  };
  for (const Case& c : cases) {
    Parsed options;
    std::string error;
    ASSERT_TRUE(Parse(c.Argv, options, error)) << c.Argv[0] << " " << error;
    EXPECT_TRUE(options.HasSide) << c.Argv[0];
    EXPECT_EQ(options.Side, c.Side) << c.Argv[0];
  }
  Parsed options;
  std::string error;
  ASSERT_TRUE(Parse({"--root", "/s"}, options, error));
  EXPECT_FALSE(options.HasSide);
  EXPECT_TRUE(options.Root);
  // What neither side takes as an option stays in Arguments, in which the program name does not
  // appear.
  EXPECT_EQ(options.Arguments, std::vector<std::string>{"/s"});
}

// --deep, --every-monitor and --smooth: 0 or 1 and nothing else.
TEST(SwitchOptions, ZeroOrOneOnly) {
  // Pointers to members let one loop check every switch: Given is the flag that the option stood
  // on the line, Value the state it asked for.
  struct Switch {
    const char* Name;
    bool ProgramOptions::*Given;
    bool ProgramOptions::*Value;
  };
  const Switch switches[] = {
      {"--deep", &ProgramOptions::HasDeep, &ProgramOptions::Deep},
      {"--every-monitor", &ProgramOptions::HasEveryMonitor, &ProgramOptions::EveryMonitor},
      {"--smooth", &ProgramOptions::HasSmooth, &ProgramOptions::Smooth},
  };
  for (const Switch& sw : switches) {
    SCOPED_TRACE(sw.Name);
    const std::string name = sw.Name;
    Parsed options;
    std::string error;
    // The joined string lives only until the end of this expression, which is long enough for the
    // parse but not for a pointer kept after it.
    ASSERT_TRUE(Parse({(name + "=0").c_str(), "/s"}, options, error)) << error;
    EXPECT_TRUE(options.*sw.Given);
    EXPECT_FALSE(options.*sw.Value);
    EXPECT_EQ(options.Arguments, std::vector<std::string>{"/s"});
    ASSERT_TRUE(Parse({(name + "=1").c_str()}, options, error)) << error;
    EXPECT_TRUE(options.*sw.Given);
    EXPECT_TRUE(options.*sw.Value);
    // The same object still holds Given from the parse before, so an empty command line must reset
    // it and not just leave it alone.
    ASSERT_TRUE(Parse({}, options, error)) << error;
    EXPECT_FALSE(options.*sw.Given);
    // Beyond a wrong digit this covers an empty value, a leading zero, and the bare name, which
    // does not count as switching on.
    for (const std::string& refused : {name + "=2", name + "=", name + "=01", name}) {
      EXPECT_FALSE(Parse({refused.c_str()}, options, error)) << refused;
    }
    EXPECT_FALSE(Parse({(name + "=yes").c_str()}, options, error));
    EXPECT_EQ(error, "bad " + name + " value \"yes\": expected 0 or 1");
  }
}

// A run's settings: what the command line gives stands for its key, the
// rest is read from the file, and an absent key has its default.
TEST(RunSettingsFromOptions, GivenOptionsStandForTheirKeys) {
  // A fresh folder as the configuration home keeps settings already on the machine out of the
  // test, so the first read finds no stored keys.
  TempFolder home("quill-settings");
  setenv("XDG_CONFIG_HOME", home.Path().c_str(), 1);
  // Each call parses into a new object, so the settings file is all that carries over from one
  // call to the next.
  const auto made = [](std::vector<const char*> args) {
    Parsed options;
    std::string error;
    EXPECT_TRUE(Parse(args, options, error)) << error;
    return SettingsForRun(options);
  };
  RunSettings absent = made({});
  EXPECT_EQ(absent.Side, 600);
  EXPECT_TRUE(absent.Deep);
  EXPECT_TRUE(absent.EveryMonitor);
  EXPECT_FALSE(absent.Smooth);
  EXPECT_EQ(absent.View, nullptr);

  // Every stored value differs from its default (400 against 600, Deep off against on, and so on),
  // so a key that was not read would show.
  for (const auto& [key, value] : {std::pair{"Side", "400"}, std::pair{"Deep", "0"},
                                   std::pair{"EveryMonitor", "0"}, std::pair{"Smooth", "1"}}) {
    ASSERT_TRUE(WritePrivateProfileString("Options", key, value, "QuilFath.ini"));
  }
  RunSettings stored = made({});
  EXPECT_EQ(stored.Side, 400);
  EXPECT_FALSE(stored.Deep);
  EXPECT_FALSE(stored.EveryMonitor);
  EXPECT_TRUE(stored.Smooth);

  // Each option now contradicts the stored value, so a result taken from the file would fail: Side
  // would be 400 and not 1000.
  RunSettings given = made({"--side=1000", "--deep=1", "--every-monitor=1", "--smooth=0"});
  EXPECT_EQ(given.Side, 1000);
  EXPECT_TRUE(given.Deep);
  EXPECT_TRUE(given.EveryMonitor);
  EXPECT_FALSE(given.Smooth);
  unsetenv("XDG_CONFIG_HOME");
}

// Each refusal names the first argument at fault, the program's and the
// platform's alike, and the checks of the options together come last.
TEST(ProgramOptions, RefusalsInTheOrderOfTheCommandLine) {
  struct Case {
    std::vector<const char*> Argv;
    const char* Error;
  };
  // The first two rows swap the faulty options to show that position decides. A line break is
  // quoted as \x0A, and quoted text is cut to 40 characters before the dots. In the --size rows,
  // 0x1 is refused as a screen before the missing --render is noticed, while 8193x8192 passes as a
  // screen, so the check of the options together speaks.
  const Case cases[] = {
      {{"--side=", "--seed=x"}, "bad --side value \"\": expected a whole number"},
      {{"--seed=x", "--side=12ab"}, "bad --seed value \"x\": expected 0 to 4294967295"},
      {{"--side"}, "unknown option \"--side\" (try --help)"},
      {{"--side=1\n2"}, "bad --side value \"1\\x0A2\": expected a whole number"},
      {{"--size=20x20", "--screen=0x1"},
       "bad --screen value \"0x1\": expected WxH or WxH,WxH,..., each 1 to 16384 and 16384 wide in all"},
      {{"--size=20x20", "--headless", "--screen=8193x8192"},
       "--size, --out, --threads and --supersample go with --render=FILE"},
      {{"--render=v.TVR", "--view=w.TVR"},
       "--view is an option of the saver and does not go with --render"},
      {{"--side=400", "--deep=1", "--side=1000"}, "the option --side is given twice"},
      {{"--render=a.TVR", "--size=2x2", "--render=b.TVR"}, "the option --render is given twice"},
      {{"--seed=1", "--headless", "--seed=2"}, "the option --seed is given twice"},
      {{"--side=1234567890123456789012345678901234567890123"},
       "bad --side value \"1234567890123456789012345678901234567890...\": expected a whole "
       "number"},
      {{"--abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"},
       "unknown option \"--abcdefghijklmnopqrstuvwxyzabcdefghijkl...\" (try --help)"},
      {{"--threads=0", "--bogus"}, "bad --threads value \"0\": expected 1 to 1024"},
      {{"--view"}, "--view needs a parameter file"},
  };
  for (const Case& c : cases) {
    Parsed options;
    std::string error;
    EXPECT_FALSE(Parse(c.Argv, options, error)) << c.Argv[0];
    EXPECT_EQ(error, c.Error) << c.Argv[0];
  }
}

// What a render has no use for is refused, never ignored: each of the
// saver's options, and an argument that picks the saver's mode. The host's
// window and the script may repeat, the last counting.
TEST(RenderOptions, TheSaversOptionsAndRepeatsAreRefused) {
  // The values are well formed, so the refusal comes from the render beside them and not from the
  // value itself.
  const char* const saverOnly[] = {"--side=-1",  "--deep=0",       "--every-monitor=1",
                                   "--smooth=1", "--seed=3",       "--headless",
                                   "--input=key:A", "--root",      "-root",
                                   "--window-id=123", "--screen=800x600", "--stop"};
  for (const char* option : saverOnly) {
    Parsed options;
    std::string error;
    EXPECT_FALSE(Parse({"--render=v.TVR", option}, options, error)) << option;
    // The message names the option without its value: "--side=-1" is cut at the equals sign to
    // "--side", while "--root" has none and is taken whole.
    const std::string name(option, std::string_view(option).find('=') == std::string_view::npos
                                       ? std::strlen(option)
                                       : std::string_view(option).find('='));
    EXPECT_EQ(error, name + " is an option of the saver and does not go with --render");
  }
  Parsed options;
  std::string error;
  // The mode argument stands before --render here, so it cannot be judged until the render is
  // known.
  EXPECT_FALSE(Parse({"/c", "--render=v.TVR"}, options, error));
  EXPECT_EQ(error, "\"/c\" picks the saver's mode and does not go with --render");

  ASSERT_TRUE(Parse({"--root", "--window-id=5", "--input=key:A", "--input=key:B"}, options,
                    error))
      << error;
  EXPECT_EQ(options.WindowId, 5u);
  // The second script replaces the first; the two are not joined.
  EXPECT_EQ(options.InputScript, "key:B");
}

TEST(RenderOptions, TakenOutWhereverTheyStand) {
  Parsed options;
  std::string error;
  // --threads comes before --render, so whether the two go together can only be decided once the
  // whole line is read.
  ASSERT_TRUE(Parse({"--threads=3", "--render=a b.TVR", "--size=3840x2160", "--out=x.png",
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

  ASSERT_TRUE(Parse({"--headless", "--view=saved views/v.TVR", "/s"}, options, error)) << error;
  EXPECT_EQ(options.ViewFile, "saved views/v.TVR");
  // The parse before set Render in this same object, so this also shows that it is cleared.
  EXPECT_FALSE(options.Render);
  EXPECT_EQ(options.Arguments, std::vector<std::string>{"/s"});
  // An empty chooser's argument: no saved view.
  ASSERT_TRUE(Parse({"--view="}, options, error)) << error;
  EXPECT_TRUE(options.ViewFile.empty());

  // The first parse left a width of 3840 and 3 threads here; the zeros below show that a new parse
  // does not inherit them.
  ASSERT_TRUE(Parse({"--render=v.TVR"}, options, error));
  EXPECT_EQ(options.RenderJob.Width, 0);  // the file's own size
  EXPECT_EQ(options.RenderJob.Threads, 0);  // every processor
}

TEST(RenderOptions, TheFileApartAndTheHomeFolder) {
  // As a settings app hands a file chooser's choice over: apart, with ~/.
  const char* home = std::getenv("HOME");
  // A copy is needed, because the setenv below may invalidate the text getenv points to. The
  // pointer itself is used later only to tell whether HOME was set.
  const std::string previousHome = home ? home : "";
  // The slash at the end is deliberate: the joined path must still have a single slash between
  // folder and file.
  setenv("HOME", "/home/someone/", 1);
  Parsed options;
  std::string error;
  ASSERT_TRUE(Parse({"--root", "--view", "~/.local/share/quillfathom/QFath01.TVR", "/s"}, options,
                    error))
      << error;
  EXPECT_EQ(options.ViewFile, "/home/someone/.local/share/quillfathom/QFath01.TVR");
  // The path was consumed as the value of --view, so only the mode argument is left over.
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
  // With no home folder to put in its place, the path is kept as typed and the parse still
  // succeeds.
  EXPECT_EQ(options.ViewFile, "~/v.TVR");
  if (home) setenv("HOME", previousHome.c_str(), 1);
  // The value may stand apart, but with no argument after it there is nothing to take.
  EXPECT_FALSE(Parse({"--view"}, options, error));
}

TEST(RenderOptions, Refusals) {
  // The rows fall into three groups: empty or malformed values, numbers just outside their range
  // (1025 threads where 1024 is the most, a supersample of 9 where 8 is accepted above), and
  // options in a combination that is refused.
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
    Parsed options;
    std::string error;
    EXPECT_FALSE(Parse(args, options, error)) << args.back();
    // Only the form is checked here, one line and not empty, whatever the refusal.
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(error.empty()) << args.back();
  }
}

TEST(RenderOptions, ARenderStartOpensNoDisplay) {
  // Other cases of this binary may have made a screen already: what counts
  // is that this start neither makes nor changes one.
  DisplayBackend* const display = CurrentDisplay();
  // Read before the start, like the display pointer, so that both can be compared with their
  // values afterwards.
  const int width = GetSystemMetrics(SM_CXSCREEN);
  // Laid out as main receives it: the closing null is not part of the count of 3 passed below.
  const char* argv[] = {"quillfathom", "--render=v.TVR", "--threads=2", nullptr};
  ProgramOptions options;
  SaverCommandLine commandLine(options);
  EXPECT_EQ(PlatformStart(3, const_cast<char**>(argv), nullptr, false, &commandLine),
            kPlatformWithoutDisplay);
  // The options are filled in even though no display was opened, so the caller can run the render
  // from them.
  EXPECT_EQ(options.RenderJob.File, "v.TVR");
  EXPECT_EQ(options.RenderJob.Threads, 2);
  EXPECT_EQ(CurrentDisplay(), display);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
}

}  // namespace
