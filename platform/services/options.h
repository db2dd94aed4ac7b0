// The platform's own command-line options, taken out of argv wherever they
// stand; every other argument is handed to the program's own options first,
// and what they do not take either is left for the program in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PlatformOptions {
  bool Headless = false;
  // --screen=WxH: the screen size (a window of that size on a display).
  bool HasScreenSize = false;
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  // --screen=WxH,WxH,...: the monitors after the first (the primary,
  // ScreenWidth x ScreenHeight), side by side to its right in this order.
  struct MonitorSize {
    int Width = 0, Height = 0;
  };
  std::vector<MonitorSize> MoreScreens;
  // The program's choice, made before the display opens: the screen covers
  // every monitor, each reported by DisplayBackend::Monitors, instead of the
  // primary alone with the others black.
  bool EveryMonitor = false;
  // --seed=N: the clock reads N, N+1, ... when the generator is seeded.
  bool HasSeed = false;
  uint32_t Seed = 0;
  // --input=SCRIPT: scripted input, checked before anything starts.
  std::string InputScript;
  // Drawing into an existing X window: --window-id=ID, --window-id ID,
  // -window-id ID or XSCREENSAVER_WINDOW give its id; --root or -root names
  // the root window, whose id only the display backend knows.
  bool HasWindowId = false;
  unsigned long WindowId = 0;
  bool Root = false;
  bool Help = false;
  bool Version = false;
  // --stop: end this user's running saver instead of running.
  bool Stop = false;
  // What is left of argv after argv[0] and every option, in order.
  std::vector<std::string> Arguments;
  // The names of the options given ("--seed" for --seed=7), in order.
  std::vector<std::string> Given;
};

// WxH, or WxH,WxH,... for monitors side by side, the first the primary
// (--screen's value); false when a size is malformed or all of them
// together are wider than a screen may be.
bool ParseMonitorSizes(std::string_view text, std::vector<PlatformOptions::MonitorSize>& sizes);

// The program's options, which the platform does not know: each argument
// that is not the platform's goes to Take before it counts as unknown (a
// "--" argument) or as one of the program's arguments.
class ProgramOptionReader {
 public:
  enum Answer { NotMine, Taken, Refused };
  // argv[i] is not a platform option. Taken may have used the arguments
  // after it too, moving `i` to the last one used; Refused sets `error`.
  virtual Answer Take(int argc, const char* const* argv, int& i, std::string& error) = 0;
  // Once every argument is read: the checks of the options together, the
  // platform's among them.
  virtual bool Finish(const PlatformOptions& options, std::string& error) = 0;
  // The whole text --help prints.
  virtual std::string Usage() const = 0;

 protected:
  ~ProgramOptionReader() = default;
};

// Takes the platform options out of argv, and `program`'s (when given).
// `environmentWindow` is the value of XSCREENSAVER_WINDOW (or null); an
// explicit --window-id or --root wins over it. False with `error` set (one
// line, no newline) for an unknown "--" argument or a malformed value; the
// script is only checked later.
bool ParsePlatformOptions(int argc, const char* const* argv, const char* environmentWindow,
                          PlatformOptions& options, std::string& error,
                          ProgramOptionReader* program = nullptr);

// The --help lines of the platform's options, in the groups a program's
// help puts its own lines between: how the saver runs (--headless,
// --screen, --seed, --input), the host's window, and --help and --version.
const char* PlatformRunUsage();
const char* HostWindowUsage();
const char* PlatformInfoUsage();
