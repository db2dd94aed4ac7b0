// The platform's part of program start. The options come out of argv
// first; the script is checked before anything else happens, so a bad one
// is refused without a window or a lock; then the backend opens and the
// signals that end a run are routed into the message queue.
//
// Without --headless the program needs its display: when none can be
// opened it says why and ends with status 1 rather than running unseen (a
// saver nobody can see would only burn the processor until killed).
#include "platform/startup.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/framework/display_host.h"
#include "platform/framework/input.h"
#include "platform/framework/script.h"
#include "platform/framework/terminate_signals.h"
#include "platform/host_window_box.h"
#include "platform/services/host_command_line.h"
#include "platform/services/options.h"
#include "platform/services/services.h"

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

// A start-up that finds something missing after the run was already asked
// to end (a host that stops a saver it has just started destroys its window
// at the same moment) ends as the request says, not with the fault.
[[noreturn]] void EndTerminatedStart() { ExitProgram(0); }

}  // namespace

int PlatformStart(int argc, char** argv, std::unique_ptr<DisplayBackend> (*makeDisplay)(),
                  bool singleCopy, ProgramStart* program) {
  PlatformOptions options;
  std::string error;
  if (!ParsePlatformOptions(argc, argv, std::getenv("XSCREENSAVER_WINDOW"), options, error,
                            program)) {
    std::fprintf(stderr, "quillfathom: %s\n", error.c_str());
    return 2;
  }
  if (options.Help) {
    if (program) {
      std::fputs(program->Usage().c_str(), stdout);
    } else {
      for (const char* lines : {PlatformRunUsage(), HostWindowUsage(), PlatformInfoUsage()}) {
        std::fputs(lines, stdout);
      }
    }
    std::fputs(HostCommandUsage(), stdout);
    std::fflush(stdout);
    return 0;
  }
  if (options.Stop) {
    const int status = StopRunningCopy(error);
    if (status != 0) std::fprintf(stderr, "quillfathom: %s\n", error.c_str());
    return status;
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

  if (const int status = ApplyHostCommandLine(options, error); status != kPlatformContinue) {
    if (status != 0) std::fprintf(stderr, "quillfathom: %s\n", error.c_str());
    return status;
  }
  if (program) {
    if (const int status = program->BeforeDisplay(options); status == kPlatformWithoutDisplay) {
      InstallTerminateSignals();
      return kPlatformWithoutDisplay;
    } else if (status != kPlatformContinue) {
      return status;
    }
  }

  SetCommandLineArguments(options.Arguments);
  if (options.HasSeed) UseSeedReadings(options.Seed);

  std::unique_ptr<DisplayBackend> display;
  // A second copy ends before it makes any window; opening the display for
  // it would only flash a black full-screen window over the running one.
  const bool ownWindow = !options.HasWindowId && !options.Root;
  if (!options.Headless && !ownWindow) RunInHostWindow();
  const bool secondCopy =
      singleCopy && !options.Headless && ownWindow && GetModuleUsage() > 1;
  if (!options.Headless && !secondCopy && makeDisplay) display = makeDisplay();
  if (!display) {
    if (!options.Headless && !secondCopy && makeDisplay) {
      if (InputTerminatePending()) EndTerminatedStart();
      std::fprintf(stderr, "quillfathom: no display backend could be made\n");
      return 1;
    }
    display = MakeHeadlessDisplay();
  }
  SetCurrentDisplayHost(&FrameworkDisplayHost());
  if (!display->Open(options, error)) {
    if (InputTerminatePending()) EndTerminatedStart();
    std::fprintf(stderr, "quillfathom: cannot open the display: %s\n", error.c_str());
    return 1;
  }

  OpenDisplay() = std::move(display);
  SetCurrentDisplay(OpenDisplay().get());
  std::atexit(CloseDisplayAtExit);
  SetScript(std::move(script));
  if (!OpenDisplay()->AnswersBoxesInHostWindow()) UseHostWindowBox();
  InstallTerminateSignals();
  return kPlatformContinue;
}
