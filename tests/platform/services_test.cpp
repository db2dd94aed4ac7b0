// The smaller services: the cursor counter, message boxes without a
// display, the generator and the clock, file tests and the search, the
// system directory, the command line, and the lock between two processes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "platform/display.h"
#include "platform/reset_pieces.h"
#include "platform/services/services.h"
#include "tests/support/temp_folder.h"
#include "tests/support/whole_file.h"
#include "platform/framework/cursor.h"

namespace {

// A display that keeps an ordered log of message boxes and cursor changes in Calls. Its other
// overrides do nothing, so a test that compares the whole list also proves that no further box or
// cursor call was made.
class RecordingDisplay final : public DisplayBackend {
 public:
  bool Open(const PlatformOptions&, std::string&) override { return true; }
  void Pump() override {}
  bool WaitForInput() override { return false; }
  int ShowMessageBox(const std::string& text, const std::string& caption, UINT) override {
    Calls.push_back("box " + caption + ": " + text);
    // MessageBoxDefaultButton gives IDYES for a plain MB_YESNO, so an answer of IDNO can be told
    // apart from the default one.
    return IDNO;
  }
  void SetCursorVisible(bool visible) override { Calls.push_back(visible ? "shown" : "hidden"); }
  void WarpCursor(int, int) override {}
  void Close() override {}
  std::vector<std::string> Calls;
};

TEST(CursorTest, TheCounterHidesWhileNegative) {
  RecordingDisplay display;
  SetCurrentDisplay(&display);
  // The display hears only of crossings between 0 and -1. These six calls go -1, -2, -1, 0, 1, 0,
  // so it is told "hidden" at the first and "shown" at the fourth. The count must be 0 on entry,
  // and the test leaves it at 0.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_EQ(ShowCursor(TRUE), 1);
  EXPECT_EQ(ShowCursor(FALSE), 0);
  // The display is a local of this test, so the shared pointer to it is cleared before it goes out
  // of scope.
  SetCurrentDisplay(nullptr);
  EXPECT_EQ(display.Calls, (std::vector<std::string>{"hidden", "shown"}));
  EXPECT_TRUE(LoadCursor(nullptr, IDC_ARROW));
  EXPECT_FALSE(LoadCursor(nullptr, 32513));
}

TEST(MessageBoxTest, GoesToTheDisplayOrToStderrAsUtf8) {
  RecordingDisplay display;
  SetCurrentDisplay(&display);
  EXPECT_EQ(MessageBox(HWND{}, "window\xB4s", "Caption", MB_YESNO), IDNO);
  SetCurrentDisplay(nullptr);
  EXPECT_EQ(display.Calls, (std::vector<std::string>{"box Caption: window\xC2\xB4s"}));

  testing::internal::CaptureStderr();
  // With no display set, nobody can answer: caption and text go to stderr as one line, and the
  // default button is the result.
  EXPECT_EQ(MessageBox(HWND{}, "Start.bmp was not found in window\xB4s system-directory",
                       "File not found!", 0x30),
            IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "File not found!: Start.bmp was not found in window\xC2\xB4s system-directory\n");
}

TEST(MessageBoxTest, DefaultButtons) {
  EXPECT_EQ(MessageBoxDefaultButton(MB_OK), IDOK);
  EXPECT_EQ(MessageBoxDefaultButton(MB_YESNO), IDYES);
  EXPECT_EQ(MessageBoxDefaultButton(MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(MessageBoxDefaultButton(MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  // The input is Windows-1252: 0x80 is the euro sign, 0x81 has no character there and becomes
  // U+FFFD, and 0xE9 is é.
  EXPECT_EQ(AnsiToUtf8("\x80\x81 \xE9"), "\xE2\x82\xAC\xEF\xBF\xBD \xC3\xA9");
}

TEST(RandomTest, FirstValuesOfTwoSeeds) {
  // Worked out by hand from the generator's definition.
  SeedRandom(0);
  // The values depend on the order of the draws, because each moves the generator on; a call added
  // or moved here changes those after it up to the next SeedRandom.
  EXPECT_EQ(Random(1000), 883u);
  EXPECT_EQ(Random(1000), 431u);
  EXPECT_EQ(Random(1000), 26u);
  EXPECT_EQ(Random(400), 388u);
  EXPECT_EQ(Random(0xFFFFFFFFu), 456755561u);
  EXPECT_EQ(Random(1), 0u);
  SeedRandom(43200000);  // noon
  EXPECT_EQ(Random(1000), 235u);
  EXPECT_EQ(Random(1000), 734u);
  EXPECT_EQ(Random(1000), 903u);
  EXPECT_EQ(Random(400), 368u);
  EXPECT_EQ(Random(0xFFFFFFFFu), 3405445252u);
}

TEST(ClockTest, ReadsTheTimeOfDayOrTheSeedReadings) {
  const uint32_t now = ClockReading();
  // A day has 24 * 60 * 60 * 1000 = 86400000 milliseconds, so the last possible reading is one
  // less.
  EXPECT_LT(now, 86400000u);
  // The real time has to be read before this call, which replaces it with a count starting at the
  // given value. Starting two below 2^32 makes the third reading wrap to 0.
  UseSeedReadings(4294967294u);
  EXPECT_EQ(ClockReading(), 4294967294u);
  EXPECT_EQ(ClockReading(), 4294967295u);
  EXPECT_EQ(ClockReading(), 0u);
}

// Each test runs inside "here", with "system" as its sibling, so bare file names resolve in a
// folder of the test's own. The working directory belongs to the whole process, hence TearDown
// puts it back, and does so before `dir` is destroyed.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::create_directories(dir.File("here"));
    std::filesystem::create_directories(dir.File("system"));
    std::filesystem::current_path(dir.File("here"));
  }
  void TearDown() override { std::filesystem::current_path(previous); }
  TempFolder dir{"quill-platform"};
  std::filesystem::path previous;
};

TEST_F(FilesTest, FindFirstMatchesOrdinaryFilesOnly) {
  WriteWholeFile(dir.File("file.tvr"), "x");
  std::filesystem::create_directory(dir.File("dir.tvr"));
  EXPECT_EQ(FindFirst(dir.File("file.tvr"), FA_ARCHIVE), 0);
  EXPECT_NE(FindFirst(dir.File("dir.tvr"), FA_ARCHIVE), 0);
  // The DOS error codes tell two failures apart: 2 when the folder exists but the file does not, 3
  // when the folder itself is missing.
  EXPECT_EQ(FindFirst(dir.File("missing.tvr"), FA_ARCHIVE), 2);
  EXPECT_EQ(FindFirst(dir.File("missing/file.tvr"), FA_ARCHIVE), 3);
  EXPECT_TRUE(FileExists(dir.File("file.tvr")));
  EXPECT_FALSE(FileExists(dir.File("dir.tvr")));
}

TEST_F(FilesTest, SearchLooksHereFirstAndPassesDirectoriesOver) {
  const std::vector<std::string> system{dir.File("system")};
  EXPECT_EQ(SearchFile("Start.bmp", system), "");
  WriteWholeFile(dir.File("system/Start.bmp"), "s");
  EXPECT_EQ(SearchFile("Start.bmp", system), dir.File("system/Start.bmp"));
  // A directory of the wanted name in the current folder must not end the search; the file in the
  // system folder is still the one found.
  std::filesystem::create_directory("Start.bmp");
  EXPECT_EQ(SearchFile("Start.bmp", system), dir.File("system/Start.bmp"));
  std::filesystem::remove("Start.bmp");
  WriteWholeFile("Start.bmp", "h");
  // A file found in the current folder comes back under its bare name, whereas one from the list
  // comes back with its folder in front.
  EXPECT_EQ(SearchFile("Start.bmp", system), "Start.bmp");
  EXPECT_EQ(FullPath("Start.bmp"), dir.File("here/Start.bmp"));
  EXPECT_EQ(FullPath("../here/./Start.bmp"), dir.File("here/Start.bmp"));
}

TEST_F(FilesTest, TheSystemDirectoryIsMadeWhenFirstNeeded) {
  // Not even "data" exists yet, so GetSystemDirectory has to make both levels of the path.
  setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
  // The entry "relative" is dropped because it is not an absolute path, and the slash at the end
  // of the last entry must not be doubled in the result.
  setenv("XDG_DATA_DIRS", "/opt/share:relative:/usr/share/", 1);
  EXPECT_EQ(GetSystemDirectory(), dir.File("data/quillfathom"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("data/quillfathom")));
  // Last, the share folder beside the program's bin folder.
  const std::string beside =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "share" /
       "quillfathom")
          .string();
  EXPECT_EQ(StartPictureDirectories(),
            (std::vector<std::string>{dir.File("data/quillfathom"), "/opt/share/quillfathom",
                                      "/usr/share/quillfathom", beside}));
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_DATA_DIRS");
}

TEST(CommandLineTest, ArgumentsSplitAtBlanksAndControlCharacters) {
  // The first argument splits in two, the empty one yields nothing, and in the last the leading
  // tab vanishes while the character 0x01 separates "-s" from "x".
  SetCommandLineArguments({"/C extra", "", "\t-s\x01x"});
  EXPECT_EQ(CommandLineArguments(), (std::vector<std::string>{"/C", "extra", "-s", "x"}));
  SetCommandLineArguments({});
  EXPECT_TRUE(CommandLineArguments().empty());
}

// Runs `body` in a child process and gives back its exit status.
template <class Body>
pid_t Spawn(Body body) {
  const pid_t pid = fork();
  // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent, so the
  // child cannot repeat the test program's output or run its cleanup.
  if (pid == 0) _exit(body());
  // The parent gets the pid at once, while the child may still be running; the caller has to
  // collect it with waitpid or ExitStatus.
  return pid;
}

// Blocks until the child ends. A child killed by a signal gives -1, which no exit code can equal,
// as those are 0 to 255.
int ExitStatus(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ExitProgramTest, InAHostWindowATerminateSignalEndsTheRunByThatSignal) {
  struct Case {
    bool hostWindow;
    int signal;  // the terminate signal caught, 0 for none
    int exitCode;
    int endedBy;  // the signal the process ends by, 0 for its exit code
  };
  // Only a host window together with a caught signal ends the process by that signal, and then the
  // exit code (3 in the second case) is lost. Either one alone leaves an ordinary exit.
  const Case cases[] = {
      {true, SIGTERM, 0, SIGTERM}, {true, SIGHUP, 3, SIGHUP}, {true, 0, 0, 0},
      {false, SIGTERM, 0, 0},      {false, 0, 5, 0},
  };
  for (const Case& c : cases) {
    const pid_t pid = Spawn([&] {
      // The child inherits the parent's state through fork, so both settings are cleared before
      // the case sets its own.
      ForgetHostWindow();
      ForgetTerminateSignal();
      if (c.hostWindow) RunInHostWindow();
      if (c.signal) NoteTerminateSignal(c.signal);
      ExitProgram(c.exitCode);
      // Reached only if ExitProgram returns; no case expects 99, so that would fail the test.
      return 99;
    });
    int status = 0;
    waitpid(pid, &status, 0);
    if (c.endedBy) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.endedBy) << c.signal;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitCode) << c.signal;
    }
  }
}

TEST(ModuleUsageTest, ASecondProcessSeesTheFirst) {
  TempFolder dir{"quill-platform"};
  setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  ASSERT_EQ(ModuleLockPath(), dir.File("quillfathom.lock"));
  // Over `ready` the holder reports that it has asked for the lock; over `release` the parent lets
  // it end. Between the two the lock is certain to be held.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  // The parent never takes the lock itself: each child starts fresh.
  const pid_t holder = Spawn([&] {
    const int usage = GetModuleUsage();
    char c = 'r';
    // 9 marks a broken pipe step, distinct from the usages 1 (no other copy) and 2 (another copy
    // holds the lock).
    if (write(ready[1], &c, 1) != 1) return 9;
    if (read(release[0], &c, 1) != 1) return 9;
    return usage;
  });
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(ExitStatus(Spawn([] { return GetModuleUsage(); })), 2);
  // In a host's window the lock held is nobody's business.
  EXPECT_EQ(ExitStatus(Spawn([] {
              RunInHostWindow();
              return GetModuleUsage();
            })),
            1);
  ASSERT_EQ(write(release[1], &c, 1), 1);
  EXPECT_EQ(ExitStatus(holder), 1);
  EXPECT_EQ(ExitStatus(Spawn([] { return GetModuleUsage(); })), 1) << "the lock went with its holder";
  struct stat info;
  ASSERT_EQ(stat(dir.File("quillfathom.lock").c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: only the owner may read or write
  // the lock file, which outlasts the lock itself.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(ModuleLockPath(), "/tmp/quillfathom-" + std::to_string(getuid()) + ".lock");
}

// Looking for a copy to stop takes no lock of its own: a copy starting while
// --stop looks would find the lock held and step aside.
TEST(ModuleUsageTest, LookingForACopyToStopTakesNoLock) {
  TempFolder dir{"quill-platform"};
  setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
  std::atomic<bool> done{false};
  std::thread looker([&] {
    std::string message;
    while (!done) StopRunningCopy(message);
  });
  const int fd = open(dir.File("quillfathom.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  int turnedAway = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < until) {
    // flock locks belong to the open file description, so this descriptor would collide with a
    // lock taken through another open, even in the same process. LOCK_NB makes a collision fail at
    // once, to be counted, instead of waiting it out.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      flock(fd, LOCK_UN);
    } else {
      ++turnedAway;
    }
  }
  // The looker loops until it sees this flag, so it must be set before the join, or the join would
  // never return.
  done = true;
  looker.join();
  close(fd);
  EXPECT_EQ(turnedAway, 0);
  unsetenv("XDG_RUNTIME_DIR");
}

// A runtime folder that cannot hold the lock sends every copy to the one in
// /tmp; a link at the lock's name there is not followed.
TEST(ModuleUsageTest, AnUnusableRuntimeFolderFallsBackToTmp) {
  TempFolder dir{"quill-platform"};
  WriteWholeFile(dir.File("target"), "keep");
  WriteWholeFile(dir.File("a-file"), "");
  std::filesystem::create_symlink(dir.File("target"), dir.File("quillfathom.lock"));
  const std::string shared = "/tmp/quillfathom-" + std::to_string(getuid()) + ".lock";
  // Three ways to be unusable: no such folder, a file in its place, and a real folder where the
  // lock's name is already a link to "target".
  for (const std::string& runtime : {dir.File("missing"), dir.File("a-file"), dir.Path()}) {
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // Whether another copy holds the shared lock right now is not this
    // test's business; which lock was asked is.
    const int status = ExitStatus(Spawn([&] {
      // The lock is asked for first and its path read afterwards, in the same child, so the path
      // reflects where that request ended up.
      const int got = GetModuleUsage();
      return ModuleLockPath() == shared ? got : 9;
    }));
    EXPECT_TRUE(status == 1 || status == 2) << runtime << ": " << status;
  }
  // Unchanged content shows that the link was not written through.
  EXPECT_EQ(ReadWholeFile(dir.File("target")), "keep");
  unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
