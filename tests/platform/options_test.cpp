// The platform options: taken out wherever they stand, the rest kept in
// order; every malformed or unknown "--" argument refused (the program's
// own, without a program to take them, among them). Also the start-up
// answers to --help, --version and a bad script.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/framework/input.h"
#include "platform/services/options.h"
#include "platform/services/services.h"
#include "platform/startup.h"
#include "platform/framework/cursor.h"

namespace {

// Checks the parser on its own first, then the whole start-up built on it. Each row of the table
// is one command line with the result expected from ParsePlatformOptions, and a single loop runs
// them all; lists of several screens have a test of their own. The StartupTest cases call
// PlatformStart, which returns either kPlatformContinue or an exit status: 0 after help or
// version, 2 after a refusal explained on stderr. A start that continues leaves its screen, cursor
// and clock in process-wide state, so each test makes its own start before reading them.
struct OptionCase {
  std::vector<const char*> Argv;  // after the program name
  // Null stands for an unset variable. It is handed to the parser as an argument, so the real
  // environment does not affect a row.
  const char* Environment;        // XSCREENSAVER_WINDOW
  // When false, the fields below are not compared.
  bool Accepted;
  // What the accepted ones give.
  bool Headless = false;
  // Zero means that no screen size is expected, which is unambiguous because a zero width is
  // itself refused.
  int Width = 0, Height = 0;
  // Wider than the 32-bit seed, so that -1 can mean "none given" while 0 and 4294967295 remain
  // real seeds.
  long long Seed = -1;
  unsigned long WindowId = 0;
  bool Root = false;
  // What the parser leaves over, in its original order and without the program name.
  std::vector<std::string> Rest = {};
};

// A row stops at its last field that differs from the defaults. An id or a root option on the
// command line wins over the environment: "-root" with "0x2a" leaves the id at 0. Unknown
// arguments with a single dash are passed on, those with two are refused. The headless limit holds
// whichever option comes first: 8192 x 8192 is exactly 67108864 pixels and passes, 8193 x 8192 is
// 8192 too many.
const OptionCase kCases[] = {
    {{}, nullptr, true},
    {{"/c", "--headless", "extra"}, nullptr, true, true, 0, 0, -1, 0, false, {"/c", "extra"}},
    {{"--screen=800x600", "-C"}, nullptr, true, false, 800, 600, -1, 0, false, {"-C"}},
    {{"--seed=0"}, nullptr, true, false, 0, 0, 0},
    {{"--seed=4294967295"}, nullptr, true, false, 0, 0, 4294967295LL},
    {{"--window-id=0x1e00007"}, nullptr, true, false, 0, 0, -1, 0x1e00007},
    {{"-window-id", "1234", "/s"}, nullptr, true, false, 0, 0, -1, 1234, false, {"/s"}},
    {{}, "0x2a", true, false, 0, 0, -1, 0x2a},
    {{"-root"}, "0x2a", true, false, 0, 0, -1, 0, true},
    {{"--window-id=7"}, "0x2a", true, false, 0, 0, -1, 7},
    // The forms XScreenSaver 6 passes.
    {{"--root", "/s"}, "0x2a", true, false, 0, 0, -1, 0, true, {"/s"}},
    {{"--window-id", "0x1e00007"}, nullptr, true, false, 0, 0, -1, 0x1e00007},
    {{"-x", "-"}, nullptr, true, false, 0, 0, -1, 0, false, {"-x", "-"}},
    {{"--unknown"}, nullptr, false},
    {{"--"}, nullptr, false},
    {{"--headless=1"}, nullptr, false},
    {{"--screen"}, nullptr, false},
    {{"--screen=800"}, nullptr, false},
    {{"--screen=0x600"}, nullptr, false},
    {{"--screen=800x"}, nullptr, false},
    {{"--screen=-800x600"}, nullptr, false},
    {{"--screen=99999x600"}, nullptr, false},
    {{"--seed="}, nullptr, false},
    {{"--seed=-1"}, nullptr, false},
    {{"--seed=4294967296"}, nullptr, false},
    {{"--seed=12ab"}, nullptr, false},
    {{"--window-id="}, nullptr, false},
    {{"--window-id=zz"}, nullptr, false},
    {{"-window-id"}, nullptr, false},
    {{"--window-id"}, nullptr, false},
    {{"--window-id", "--root"}, nullptr, false},
    {{"--side=800"}, nullptr, false},
    {{"--view=v.TVR"}, nullptr, false},
    {{}, "garbage", false},
    // A line break inside the argument must not split the refusal.
    {{"--bogus\nsecond line"}, nullptr, false},
    {{"--seed=1\r\n2"}, nullptr, false},
    {{"--screen=8\nx6"}, nullptr, false},
    {{}, "0x2a\n", false},
    // The headless screen is held in memory: 2^26 pixels at most.
    {{"--headless", "--screen=8192x8192"}, nullptr, true, true, 8192, 8192},
    {{"--screen=8193x8192", "--headless"}, nullptr, false},
    {{"--screen=16384x16384"}, nullptr, true, false, 16384, 16384},
};

std::string Show(const OptionCase& c) {
  std::string text;
  for (const char* a : c.Argv) text += std::string(a) + " ";
  return text + (c.Environment ? std::string("env=") + c.Environment : "");
}

TEST(OptionsTest, TableOfCommandLines) {
  for (const OptionCase& c : kCases) {
    // The parser expects the program name at index 0. There is no closing null here, so it has to
    // go by the count alone.
    std::vector<const char*> argv{"quillfathom"};
    argv.insert(argv.end(), c.Argv.begin(), c.Argv.end());
    // Fresh for each row, so that nothing set by an earlier one can satisfy a check.
    PlatformOptions options;
    std::string error;
    const bool accepted =
        ParsePlatformOptions(static_cast<int>(argv.size()), argv.data(), c.Environment, options, error);
    // Stops the whole table at the first wrong verdict, since the field checks below depend on it.
    ASSERT_EQ(accepted, c.Accepted) << Show(c) << " " << error;
    if (!accepted) {
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
      continue;
    }
    EXPECT_EQ(options.Headless, c.Headless) << Show(c);
    EXPECT_EQ(options.HasScreenSize, c.Width != 0) << Show(c);
    EXPECT_EQ(options.ScreenWidth, c.Width) << Show(c);
    EXPECT_EQ(options.ScreenHeight, c.Height) << Show(c);
    // The flag, not the value, tells "--seed=0" from no seed at all.
    EXPECT_EQ(options.HasSeed, c.Seed >= 0) << Show(c);
    if (c.Seed >= 0) {
      EXPECT_EQ(options.Seed, static_cast<uint32_t>(c.Seed)) << Show(c);
    }
    EXPECT_EQ(options.HasWindowId, c.WindowId != 0) << Show(c);
    EXPECT_EQ(options.WindowId, c.WindowId) << Show(c);
    EXPECT_EQ(options.Root, c.Root) << Show(c);
    EXPECT_EQ(options.Arguments, c.Rest) << Show(c);
  }
}

// --screen=WxH,WxH,...: the first the primary, the others in order; all of
// them no wider than one screen may be, and none empty.
TEST(OptionsTest, ScreensSideBySide) {
  // Runs with no environment value and drops the error text; only the verdict and the options
  // matter here.
  const auto parse = [](const char* arg, PlatformOptions& options) {
    const char* argv[] = {"quillfathom", arg};
    std::string error;
    return ParsePlatformOptions(2, argv, nullptr, options, error);
  };
  PlatformOptions options;
  ASSERT_TRUE(parse("--screen=1024x768,800x600,640x1080", options));
  EXPECT_EQ(options.ScreenWidth, 1024);
  EXPECT_EQ(options.ScreenHeight, 768);
  ASSERT_EQ(options.MoreScreens.size(), 2u);
  EXPECT_EQ(options.MoreScreens[0].Width, 800);
  EXPECT_EQ(options.MoreScreens[0].Height, 600);
  EXPECT_EQ(options.MoreScreens[1].Width, 640);
  EXPECT_EQ(options.MoreScreens[1].Height, 1080);
  // The widths add up to 16384 and pass; the last refused list below comes to 16385.
  ASSERT_TRUE(parse("--screen=8192x10,8192x10", options));
  for (const char* refused : {"--screen=1024x768,", "--screen=,800x600", "--screen=10x10,,10x10",
                              "--screen=10x10,0x10", "--screen=8192x10,8193x10"}) {
    EXPECT_FALSE(parse(refused, options)) << refused;
  }
}

// Headless, the monitors stand side by side from the left, top-aligned, and
// the cursor starts at the primary's centre.
TEST(StartupTest, HeadlessMonitorsSideBySide) {
  // The closing null is not counted in the 3 passed below.
  const char* argv[] = {"quillfathom", "--headless", "--screen=300x200,100x250", nullptr};
  ASSERT_EQ(PlatformStart(3, const_cast<char**>(argv), nullptr), kPlatformContinue);
  // The whole screen spans both monitors: 300 + 100 wide, and as high as the taller one, 250.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 400);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 250);
  const std::vector<RECT> monitors = CurrentDisplay()->Monitors();
  ASSERT_EQ(monitors.size(), 2u);
  EXPECT_EQ(std::vector<int>({monitors[0].left, monitors[0].top, monitors[0].right, monitors[0].bottom}),
            std::vector<int>({0, 0, 300, 200}));
  // Starts at x = 300, where the first one ends, and keeps its own height of 250.
  EXPECT_EQ(std::vector<int>({monitors[1].left, monitors[1].top, monitors[1].right, monitors[1].bottom}),
            std::vector<int>({300, 0, 400, 250}));
  POINT p;
  GetCursorPos(&p);
  // Half of 300 x 200; the centre of the whole 400 x 250 screen would be 200,125.
  EXPECT_EQ(p.x, 150);
  EXPECT_EQ(p.y, 100);
}

// Builds the argument array as main would get it: program name first, closing null last and left
// out of the count. The casts only satisfy the char** parameter.
int Start(std::vector<const char*> args) {
  std::vector<char*> argv{const_cast<char*>("quillfathom")};
  for (const char* a : args) argv.push_back(const_cast<char*>(a));
  argv.push_back(nullptr);
  return PlatformStart(static_cast<int>(argv.size() - 1), argv.data(), nullptr);
}

TEST(StartupTest, HelpVersionAndRefusals) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(Start({"--version"}), 0);
  const std::string version = testing::internal::GetCapturedStdout();
  EXPECT_NE(version.find("SCRNSAVE Quillfathom"), std::string::npos);
  EXPECT_NE(version.find("QUILFATH"), std::string::npos);

  testing::internal::CaptureStdout();
  // Help is answered even after an argument that would start the saver.
  EXPECT_EQ(Start({"/s", "--help"}), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("--input=SCRIPT"), std::string::npos);

  testing::internal::CaptureStderr();
  EXPECT_EQ(Start({"--frobnicate"}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "quillfathom: unknown option \"--frobnicate\" (try --help)\n");

  testing::internal::CaptureStderr();
  // The script is one argument with events parted by spaces; the message must quote the bad event,
  // not the valid key:F5 before it.
  EXPECT_EQ(Start({"--headless", "--input=key:F5 wait:x"}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("\"wait:x\""), std::string::npos);

  // Control bytes of a bad event are written out, not sent to the terminal.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Start({"--headless", "--input=key:\x1b[31mX\x7f"}), 2);
  const std::string shown = testing::internal::GetCapturedStderr();
  // rfind from position 0 tests only the beginning, so the reason after the colon may be worded
  // freely.
  EXPECT_EQ(shown.rfind("quillfathom: bad --input event \"key:\\x1B[31mX\\x7F\": ", 0), 0u)
      << shown;

  testing::internal::CaptureStderr();
  // 268435456 pixels, four times the limit. The table above accepts the same size without
  // --headless.
  EXPECT_EQ(Start({"--headless", "--screen=16384x16384"}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "quillfathom: --screen=16384x16384 is too large for the headless screen: at most "
            "67108864 pixels\n");
}

TEST(StartupTest, AHeadlessStartSetsTheScreenCursorAndArguments) {
  ASSERT_EQ(Start({"--headless", "--screen=320x200", "/S", "--seed=5"}), kPlatformContinue);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 200);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 160);
  EXPECT_EQ(p.y, 100);
#ifdef _WIN32
  EXPECT_TRUE(CommandLineArguments().empty());  // the host's "/S" is the saver
#else
  EXPECT_EQ(CommandLineArguments(), (std::vector<std::string>{"/S"}));
#endif
  EXPECT_EQ(ClockReading(), 5u);
  // raise returns only after the handler has run, so the flag can be checked at once. Without a
  // handler installed by the start, the signal would end the test process.
  raise(SIGTERM);  // the handler only leaves word for the queue
  EXPECT_TRUE(InputTerminatePending());
  testing::internal::CaptureStderr();
  // Headless, the box waits for nobody: the text goes to stderr and the question is answered with
  // yes.
  EXPECT_EQ(MessageBox(HWND{}, "text", "Caption", MB_YESNO), IDYES);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Caption: text\n");
}

}  // namespace
