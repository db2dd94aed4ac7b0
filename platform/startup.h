// The platform's part of program start: options, backend, script, signals.
#pragma once

#include <memory>

#include "platform/display.h"
#include "platform/services/options.h"

// PlatformStart's answer when the program should go on running.
constexpr int kPlatformContinue = -1;
// Its answer when the program goes on without any display: none is open,
// no lock is taken, and the signals are routed.
constexpr int kPlatformWithoutDisplay = -2;

// The program's part of start-up: its options, its --help text, and a
// step once every option is accepted and before any display opens, so that
// the program can refuse its own input with no window shown, and tell the
// display what to lay out (PlatformOptions::EveryMonitor). BeforeDisplay
// returns kPlatformContinue, kPlatformWithoutDisplay or the exit status.
class ProgramStart : public ProgramOptionReader {
 public:
  virtual int BeforeDisplay(PlatformOptions& platform) = 0;

 protected:
  ~ProgramStart() = default;
};

// Parses the platform's options and `program`'s out of argv (the rest
// becomes CommandLineArguments), answers --help and --version, checks the
// script, opens the display backend (headless with --headless, else the one
// `makeDisplay` makes; without one, headless), seeds the clock readings and
// installs the SIGTERM/SIGINT/SIGHUP handlers. Returns kPlatformContinue,
// kPlatformWithoutDisplay when the program asks for no display, or the exit
// status main should return at once: 0 after --help or --version, 2 for a
// refused option or script, 1 when no display opens. A program that runs as
// one copy at a time (`singleCopy`) and finds another copy running opens no
// display of its own: it is about to end.
int PlatformStart(int argc, char** argv, std::unique_ptr<DisplayBackend> (*makeDisplay)(),
                  bool singleCopy = false, ProgramStart* program = nullptr);
