// The platform's part of program start. The options come out of argv
// first; the script is checked before anything else happens, so a bad one
// is refused without a window or a lock; then the backend opens and the
// signals that end a run are routed into the message queue.
//
// Without --headless the program needs its display: when none can be
// opened it says why and ends with status 1 rather than running unseen (a
// saver nobody can see would only burn the processor until killed).
#include "platform/startup.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/input.h"
#include "platform/options.h"
#include "platform/script.h"
#include "platform/services.h"

namespace {

constexpr const char* kVersion = QUILL_VERSION;  // the project's version, from the build

std::unique_ptr<DisplayBackend>& OpenDisplay() {
  static std::unique_ptr<DisplayBackend> display;
  return display;
}

void CloseDisplayAtExit() {
  if (DisplayBackend* display = CurrentDisplay()) {
    SetCurrentDisplay(nullptr);
    display->Close();
  }
}

void OnTerminateSignal(int) { InputTerminateRequest(); }

void InstallSignalHandlers() {
  struct sigaction action{};
  action.sa_handler = OnTerminateSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

}  // namespace

int PlatformStart(int argc, char** argv, std::unique_ptr<DisplayBackend> (*makeDisplay)(),
                  bool singleCopy) {
  PlatformOptions options;
  std::string error;
  if (!ParsePlatformOptions(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), options, error)) {
    std::fprintf(stderr, "quillfathom: %s\n", error.c_str());
    return 2;
  }
  if (options.Help) {
    std::fputs(PlatformUsage(), stdout);
    std::fflush(stdout);
    return 0;
  }
  if (options.Version) {
    std::printf("SCRNSAVE Quillfathom\nQUILFATH %s\n", kVersion);
    std::fflush(stdout);
    return 0;
  }
  std::vector<ScriptEvent> script;
  if (!ParseScript(options.InputScript, script, error)) {
    std::fprintf(stderr, "quillfathom: %s\n", error.c_str());
    return 2;
  }

  SetCommandLineArguments(options.Arguments);
  if (options.HasSeed) UseSeedReadings(options.Seed);

  std::unique_ptr<DisplayBackend> display;
  // A second copy ends before it makes any window; opening the display for
  // it would only flash a black full-screen window over the running one.
  // (Drawing into a given window, the lock is that window's and is known
  // only once the display is open.)
  const bool ownWindow = !options.HasWindowId && !options.Root;
  const bool secondCopy =
      singleCopy && !options.Headless && ownWindow && GetModuleUsage() > 1;
  if (!options.Headless && !secondCopy && makeDisplay) display = makeDisplay();
  if (!display) {
    if (!options.Headless && !secondCopy && makeDisplay) {
      std::fprintf(stderr, "quillfathom: no display backend could be made\n");
      return 1;
    }
    display = MakeHeadlessDisplay();
  }
  if (!display->Open(options, error)) {
    std::fprintf(stderr, "quillfathom: cannot open the display: %s\n", error.c_str());
    return 1;
  }
  if (!options.Headless && options.HasWindowId) UseWindowLock(options.WindowId);

  OpenDisplay() = std::move(display);
  SetCurrentDisplay(OpenDisplay().get());
  std::atexit(CloseDisplayAtExit);
  SetScript(std::move(script));
  InstallSignalHandlers();
  return kPlatformContinue;
}
