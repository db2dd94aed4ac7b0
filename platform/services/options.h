// The platform's own command-line options, taken out of argv wherever they
// stand, so that the program sees only its own arguments afterwards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PlatformOptions {
  bool Headless = false;
  // --screen=WxH: the screen size (a window of that size on a display).
  bool HasScreenSize = false;
  int ScreenWidth = 0;
  int ScreenHeight = 0;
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
  // --side=N: the side setting for this run instead of the INI file's.
  bool HasSide = false;
  std::string Side;
  // --deep=0 or --deep=1: the Deep setting for this run, likewise.
  bool HasDeep = false;
  std::string Deep;
  bool Help = false;
  bool Version = false;
  // --render=FILE with --size=WxH, --out=PATH, --threads=N, --supersample=N:
  // a picture of a saved view instead of the saver. Width and height 0: the
  // file's size; threads 0: every processor; supersample 0: one sample.
  struct RenderRequest {
    std::string File;
    int64_t Width = 0, Height = 0;
    std::string Out;
    int Threads = 0;
    int Supersample = 0;
  };
  bool Render = false;
  RenderRequest RenderJob;
  // --view=FILE: the saver starts from the view of that parameter file
  // (an empty FILE: from the start picture, as without the option).
  std::string ViewFile;
  // What is left of argv after argv[0] and the platform options, in order.
  std::vector<std::string> Arguments;
};

// Takes the platform options out of argv. `environmentWindow` is the value
// of XSCREENSAVER_WINDOW (or null); an explicit --window-id or --root wins
// over it. False with `error` set (one line, no newline) for an unknown
// "--" argument or a malformed value; the script is only checked later.
bool ParsePlatformOptions(int argc, const char* const* argv, const char* environmentWindow,
                          PlatformOptions& options, std::string& error);

// The lines --help prints.
const char* PlatformUsage();
