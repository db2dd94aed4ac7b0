// The platform options of the command line.
#include "platform/options.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/parse_number.h"

namespace {

// Bounds each side on its own and keeps the casts to int in ParseScreen lossless. The refusal text
// for --screen repeats the number, so the two change together.
constexpr int kLargestScreenSide = 16384;

// An argument as the refusal shows it: control characters as \xNN, so that
// a line break inside an argument cannot split the one-line message.
std::string Shown(const char* text) {
  std::string shown;
  for (const char* p = text; *p; ++p) {
    // As plain char, a byte from 0x80 up can be negative and would then count as a control
    // character, garbling UTF-8 text in the message.
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) {
      // Room for four characters and the closing null: a line feed becomes \x0A.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      shown += escape;
    } else {
      shown += *p;
    }
  }
  return shown;
}

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Splits at the first x, so "800x600" gives "800" and "600"; a second x stays in the height's
// text. The options are written only once both sides have passed.
bool ParseScreen(const char* text, PlatformOptions& options) {
  const char* x = std::strchr(text, 'x');
  if (!x) return false;
  const std::string width(text, x);
  uint64_t w, h;
  if (!ParseNumber(width.c_str(), kLargestScreenSide, w) || !ParseNumber(x + 1, kLargestScreenSide, h)) {
    return false;
  }
  // ParseNumber is given only an upper bound, so a zero side is turned away here.
  if (w < 1 || h < 1) return false;
  options.HasScreenSize = true;
  options.ScreenWidth = static_cast<int>(w);
  options.ScreenHeight = static_cast<int>(h);
  return true;
}

// An X window id: decimal, or hexadecimal with 0x (as XScreenSaver gives it).
bool ParseWindowId(const char* text, unsigned long& id) {
  if (!text || !*text) return false;
  // strtoul would skip leading blanks and accept a sign, turning "-1" into the largest id, so both
  // are refused beforehand.
  for (const char* p = text; *p; ++p) {
    if (std::isspace(static_cast<unsigned char>(*p)) || *p == '-' || *p == '+') return false;
  }
  char* end = nullptr;
  errno = 0;
  // Base 0 lets the prefix choose the base: "0x1A" and "26" both give 26.
  const unsigned long value = std::strtoul(text, &end, 0);
  // An overflow shows only in errno, which is why it is cleared before the call; the end check
  // refuses trailing text, as in "12ab".
  if (errno != 0 || !end || *end != '\0' || value == 0) return false;
  id = value;
  return true;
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
         "  --window-id=ID, -window-id ID\n"
         "                    draw into that X window (also XSCREENSAVER_WINDOW)\n"
         "  -root             draw into the root window\n"
         "  --help            show this help and exit\n"
         "  --version         show the module description and version and exit\n";
}

// Reads the arguments from left to right, a later one overriding an earlier one of its kind. The
// first bad one ends the parse with error set, and options may then hold what was read before it.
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
      // The bound makes the narrowing to uint32_t below lossless.
      if (!ParseNumber(a + 7, UINT32_MAX, seed)) {
        error = "bad --seed value \"" + Shown(a + 7) + "\": expected 0 to 4294967295";
        return false;
      }
      options.HasSeed = true;
      options.Seed = static_cast<uint32_t>(seed);
    } else if (StartsWith(a, "--input=")) {
      options.InputScript = a + 8;
    } else if (StartsWith(a, "--window-id=") || std::strcmp(a, "-window-id") == 0) {
      // The second character tells the spellings apart: "--window-id=5" carries its value after 12
      // characters, while "-window-id" takes the next argument, and ++i keeps the loop from
      // reading that one again.
      const bool separate = a[1] != '-';
      if (separate && i + 1 >= argc) {
        error = "-window-id needs a window id";
        return false;
      }
      const char* value = separate ? argv[++i] : a + 12;
      if (!ParseWindowId(value, options.WindowId)) {
        error = "bad window id \"" + Shown(value) + "\"";
        return false;
      }
      options.HasWindowId = true;
      // The window id and -root exclude each other: each clears the other's flag, so the last one
      // given wins.
      options.Root = false;
      explicitWindow = true;
    } else if (std::strcmp(a, "-root") == 0) {
      options.Root = true;
      options.HasWindowId = false;
      explicitWindow = true;
    } else if (StartsWith(a, "--")) {
      // Stands after every known option. Only a double dash is refused here; others, such as /S or
      // -C, pass on in Arguments.
      error = "unknown option \"" + Shown(a) + "\" (try --help)";
      return false;
    } else {
      options.Arguments.emplace_back(a);
    }
  }
  // The environment counts only when the command line named no window, and an empty variable
  // counts as unset.
  if (!explicitWindow && environmentWindow && *environmentWindow) {
    if (!ParseWindowId(environmentWindow, options.WindowId)) {
      error = "bad window id \"" + Shown(environmentWindow) + "\" in XSCREENSAVER_WINDOW";
      return false;
    }
    options.HasWindowId = true;
  }
  return true;
}
