// The platform options of the command line.
#include "platform/services/options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/services/parse_number.h"
#include "platform/services/shown_text.h"

namespace {

constexpr int kLargestScreenSide = 16384;
// The in-memory screen is held whole, four bytes a pixel: 256 MB at most.
constexpr long long kLargestHeadlessScreen = 1LL << 26;

std::string Shown(const char* text) { return ShownArgument(text); }

// A leading "~/" is the home folder, as a shell would have made it: a host
// that hands over a file chooser's path leaves it to us.
std::string HomeExpanded(const char* path) {
  const char* home = std::getenv("HOME");
  if (path[0] != '~' || path[1] != '/' || !home || !*home) return path;
  std::string expanded = home;
  if (expanded.back() == '/') expanded.pop_back();
  return expanded + (path + 1);
}

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool ParseScreen(const char* text, PlatformOptions& options) {
  const char* x = std::strchr(text, 'x');
  if (!x) return false;
  const std::string width(text, x);
  uint64_t w, h;
  if (!ParseNumber(width.c_str(), kLargestScreenSide, w) || !ParseNumber(x + 1, kLargestScreenSide, h)) {
    return false;
  }
  if (w < 1 || h < 1) return false;
  options.HasScreenSize = true;
  options.ScreenWidth = static_cast<int>(w);
  options.ScreenHeight = static_cast<int>(h);
  return true;
}

// An X window id: decimal, or hexadecimal with 0x (as XScreenSaver gives it).
bool ParseWindowId(const char* text, unsigned long& id) {
  if (!text || !*text) return false;
  for (const char* p = text; *p; ++p) {
    if (std::isspace(static_cast<unsigned char>(*p)) || *p == '-' || *p == '+') return false;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(text, &end, 0);
  if (errno != 0 || !end || *end != '\0' || value == 0) return false;
  id = value;
  return true;
}

constexpr unsigned long long kMostThreads = 1024;
constexpr unsigned long long kMostSamplesPerSide = 8;

// WxH for a render: each side up to 2^26 (the picture's own limit is checked
// with the file, where its size is known).
bool ParseRenderSize(const char* text, PlatformOptions::RenderRequest& job) {
  const char* x = std::strchr(text, 'x');
  if (!x) return false;
  const std::string width(text, x);
  uint64_t w, h;
  if (!ParseNumber(width.c_str(), 1ull << 26, w) || !ParseNumber(x + 1, 1ull << 26, h)) return false;
  job.Width = static_cast<int64_t>(w);
  job.Height = static_cast<int64_t>(h);
  return true;
}

// The render options; false with `error` set for a bad value. Not one of
// them: `used` stays false.
bool ParseRenderOption(const char* a, PlatformOptions& options, bool& used, std::string& error) {
  PlatformOptions::RenderRequest& job = options.RenderJob;
  used = true;
  if (StartsWith(a, "--render=")) {
    options.Render = true;
    job.File = HomeExpanded(a + 9);
    if (job.File.empty()) error = "--render needs a parameter file";
  } else if (StartsWith(a, "--size=")) {
    if (!ParseRenderSize(a + 7, job) || job.Width == 0 || job.Height == 0) {
      error = "bad --size value \"" + Shown(a + 7) + "\": expected WxH, each 1 to 67108864";
    }
  } else if (StartsWith(a, "--out=")) {
    job.Out = HomeExpanded(a + 6);
    if (job.Out.empty()) error = "--out needs a file name";
  } else if (StartsWith(a, "--threads=")) {
    uint64_t n = 0;
    if (!ParseNumber(a + 10, kMostThreads, n) || n == 0) {
      error = "bad --threads value \"" + Shown(a + 10) + "\": expected 1 to 1024";
    }
    job.Threads = static_cast<int>(n);
  } else if (StartsWith(a, "--supersample=")) {
    uint64_t n = 0;
    if (!ParseNumber(a + 14, kMostSamplesPerSide, n) || n == 0) {
      error = "bad --supersample value \"" + Shown(a + 14) + "\": expected 1 to 8";
    }
    job.Supersample = static_cast<int>(n);
  } else {
    used = false;
  }
  return error.empty();
}

// A side setting as the INI file could hold it: a whole number, signed or
// not; its meaning (0 full screen, the limits) is the saver's.
bool ParseSide(const char* text) {
  if (*text == '+' || *text == '-') ++text;
  uint64_t ignored;
  return ParseNumber(text, UINT32_MAX, ignored);
}

}  // namespace

const char* PlatformUsage() {
  return "Usage: quillfathom [OPTION]... [/C | /S]\n"
         "An endless zoom into the Mandelbrot set, as a screen saver.\n"
         "\n"
         "  /C, -C            show the settings instead of running the saver\n"
         "  --headless        run without a display, on an in-memory screen\n"
         "  --screen=WxH      the screen size (on a display: a window of that size)\n"
         "  --seed=N          the clock reads N, N+1, ... when the zoom targets are drawn\n"
         "  --input=SCRIPT    scripted input: events separated by blanks:\n"
         "                    wait:N key:NAME alt:NAME move:X,Y lclick rclick mclick\n"
         "                    click:ID shot:PATH\n"
         "  --side=N          the picture's side for this run (0 full screen, -1 the\n"
         "                    whole screen; as the Side setting, which is neither\n"
         "                    read nor written)\n"
         "  --deep=0|1        for this run, start over at the end of 80 bits (0) or\n"
         "                    zoom on deeper (1; as the Deep setting, likewise)\n"
         "  --window-id=ID, --window-id ID, -window-id ID\n"
         "                    draw into that X window (also XSCREENSAVER_WINDOW)\n"
         "  --root, -root     draw into the root window (XScreenSaver's virtual root)\n"
         "  --view=FILE, --view FILE\n"
         "                    start the zoom from the view of a saved parameter file\n"
         "  --render=FILE     write a PNG picture of a saved parameter file and exit\n"
         "  --size=WxH        with --render: the picture's size (default: the file's)\n"
         "  --out=PATH        with --render: the picture (default: FILE's name, .png)\n"
         "  --threads=N       with --render: threads to count with (default: all)\n"
         "  --supersample=N   with --render: N x N samples per pixel, 1 to 8 (default 1)\n"
         "  --help            show this help and exit\n"
         "  --version         show the module description and version and exit\n";
}

bool ParsePlatformOptions(int argc, const char* const* argv, const char* environmentWindow,
                          PlatformOptions& options, std::string& error) {
  options = PlatformOptions{};
  bool explicitWindow = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--headless") == 0) {
      options.Headless = true;
    } else if (std::strcmp(a, "--help") == 0) {
      options.Help = true;
    } else if (std::strcmp(a, "--version") == 0) {
      options.Version = true;
    } else if (StartsWith(a, "--screen=")) {
      if (!ParseScreen(a + 9, options)) {
        error = "bad --screen value \"" + Shown(a + 9) + "\": expected WxH, each 1 to 16384";
        return false;
      }
    } else if (StartsWith(a, "--seed=")) {
      uint64_t seed;
      if (!ParseNumber(a + 7, UINT32_MAX, seed)) {
        error = "bad --seed value \"" + Shown(a + 7) + "\": expected 0 to 4294967295";
        return false;
      }
      options.HasSeed = true;
      options.Seed = static_cast<uint32_t>(seed);
    } else if (StartsWith(a, "--view=") || std::strcmp(a, "--view") == 0) {
      // Empty is no saved view: a settings app may hand over its file
      // chooser's argument with nothing chosen.
      const bool separate = a[6] == '\0';
      if (separate && i + 1 >= argc) {
        error = "--view needs a parameter file";
        return false;
      }
      options.ViewFile = HomeExpanded(separate ? argv[++i] : a + 7);
    } else if (StartsWith(a, "--input=")) {
      options.InputScript = a + 8;
    } else if (StartsWith(a, "--side=")) {
      if (!ParseSide(a + 7)) {
        error = "bad --side value \"" + Shown(a + 7) + "\": expected a whole number";
        return false;
      }
      options.HasSide = true;
      options.Side = a + 7;
    } else if (StartsWith(a, "--deep=")) {
      if (std::strcmp(a + 7, "0") != 0 && std::strcmp(a + 7, "1") != 0) {
        error = "bad --deep value \"" + Shown(a + 7) + "\": expected 0 or 1";
        return false;
      }
      options.HasDeep = true;
      options.Deep = a + 7;
    } else if (StartsWith(a, "--window-id=") || std::strcmp(a, "--window-id") == 0 ||
               std::strcmp(a, "-window-id") == 0) {
      const bool separate = std::strchr(a, '=') == nullptr;
      if (separate && i + 1 >= argc) {
        error = std::string(a) + " needs a window id";
        return false;
      }
      const char* value = separate ? argv[++i] : a + 12;
      if (!ParseWindowId(value, options.WindowId)) {
        error = "bad window id \"" + Shown(value) + "\"";
        return false;
      }
      options.HasWindowId = true;
      options.Root = false;
      explicitWindow = true;
    } else if (std::strcmp(a, "--root") == 0 || std::strcmp(a, "-root") == 0) {
      options.Root = true;
      options.HasWindowId = false;
      explicitWindow = true;
    } else if (bool used; !ParseRenderOption(a, options, used, error) || used) {
      if (!error.empty()) return false;
    } else if (StartsWith(a, "--")) {
      error = "unknown option \"" + Shown(a) + "\" (try --help)";
      return false;
    } else {
      options.Arguments.emplace_back(a);
    }
  }
  const PlatformOptions::RenderRequest& job = options.RenderJob;
  if (!options.Render && (job.Width || !job.Out.empty() || job.Threads || job.Supersample)) {
    error = "--size, --out, --threads and --supersample go with --render=FILE";
    return false;
  }
  if (options.Render && !options.ViewFile.empty()) {
    error = "--view and --render do not go together";
    return false;
  }
  if (!explicitWindow && environmentWindow && *environmentWindow) {
    if (!ParseWindowId(environmentWindow, options.WindowId)) {
      error = "bad window id \"" + Shown(environmentWindow) + "\" in XSCREENSAVER_WINDOW";
      return false;
    }
    options.HasWindowId = true;
  }
  if (options.Headless && options.HasScreenSize &&
      static_cast<long long>(options.ScreenWidth) * options.ScreenHeight > kLargestHeadlessScreen) {
    error = "--screen=" + std::to_string(options.ScreenWidth) + "x" +
            std::to_string(options.ScreenHeight) +
            " is too large for the headless screen: at most 67108864 pixels";
    return false;
  }
  return true;
}
