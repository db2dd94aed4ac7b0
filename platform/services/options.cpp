// The platform options of the command line.
#include "platform/services/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/services/parse_number.h"
#include "platform/services/shown_text.h"

namespace {

// Bounds each side of a monitor and also the summed width of all monitors in one --screen list.
constexpr int kLargestScreenSide = 16384;
// The in-memory screen is held whole, four bytes a pixel: 256 MB at most.
constexpr long long kLargestHeadlessScreen = 1LL << 26;

std::string Shown(const char* text) { return ShownArgument(text); }

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Every option is given once; a second one is refused rather than taking
// the place of the first unseen. These alone may repeat, the last counting:
// a host adds the window it draws into to a command line that may name one,
// and a caller's script replaces the one of the command line it extends.
constexpr const char* kLastCounts[] = {"--window-id", "-window-id", "--root", "-root",
                                       "--input"};

// The option's name, as it is given up to its "=": "--" options and the
// host's one-dash forms; empty for an argument.
std::string OptionName(const char* text) {
  // The one-dash forms count only as whole words: "-window-id=5" gets an empty name here and is
  // not read as a window option.
  const bool hostForm = std::strcmp(text, "-window-id") == 0 || std::strcmp(text, "-root") == 0;
  if (!StartsWith(text, "--") && !hostForm) return {};
  // Cutting at the "=" makes "--seed=5" and "--seed=6" the same name, so the second is refused
  // although the texts differ.
  const char* end = std::strchr(text, '=');
  return end ? std::string(text, end) : std::string(text);
}

bool MayRepeat(const std::string& name) {
  for (const char* option : kLastCounts) {
    if (name == option) return true;
  }
  return false;
}

// All monitors together no wider than a screen may be.
bool ParseScreen(const char* text, PlatformOptions& options) {
  // Parsed into a local list first, so a bad value leaves the screen fields untouched. Success
  // means at least one size, which front() relies on: "800x600,1024x768" sets 800 by 600 and puts
  // 1024x768 into MoreScreens.
  std::vector<PlatformOptions::MonitorSize> sizes;
  if (!ParseMonitorSizes(text, sizes)) return false;
  options.HasScreenSize = true;
  options.ScreenWidth = sizes.front().Width;
  options.ScreenHeight = sizes.front().Height;
  options.MoreScreens.assign(sizes.begin() + 1, sizes.end());
  return true;
}

// An X window id: decimal, or hexadecimal with 0x (as XScreenSaver gives it).
bool ParseWindowId(const char* text, unsigned long& id) {
  if (!text || !*text) return false;
  // strtoul would skip leading blanks and take a sign, turning "-1" into the largest unsigned
  // long, so such text is refused before it gets there.
  for (const char* p = text; *p; ++p) {
    if (std::isspace(static_cast<unsigned char>(*p)) || *p == '-' || *p == '+') return false;
  }
  char* end = nullptr;
  // strtoul sets errno on overflow but does not clear it on success; a value left by an earlier
  // call would make a good id look bad. Id 0 is refused too, and `id` is written only on success.
  errno = 0;
  const unsigned long value = std::strtoul(text, &end, 0);
  if (errno != 0 || !end || *end != '\0' || value == 0) return false;
  id = value;
  return true;
}

}  // namespace

const char* PlatformRunUsage() {
  return "  --headless        run without a display, on an in-memory screen\n"
         "  --screen=WxH      the screen size (on a display: a window of that size)\n"
         "  --screen=WxH,WxH,...\n"
         "                    monitors side by side from the left, the first the primary\n"
         "  --seed=N          the clock reads N, N+1, ... when the zoom targets are drawn\n"
         "  --input=SCRIPT    scripted input: events separated by blanks:\n"
         "                    wait:N key:NAME alt:NAME move:X,Y lclick rclick mclick\n"
         "                    click:ID shot:PATH\n";
}

const char* HostWindowUsage() {
  return "  --window-id=ID, --window-id ID, -window-id ID\n"
         "                    draw into that X window (also XSCREENSAVER_WINDOW)\n"
         "  --root, -root     draw into the root window (XScreenSaver's virtual root)\n";
}

const char* PlatformInfoUsage() {
  return "  --stop            end this user's running saver and exit\n"
         "  --help            show this help and exit\n"
         "  --version         show the module description and version and exit\n";
}

// Works in two stages: the loop takes the arguments from argv[1] on, then come the checks that
// need all of them, whatever their order. After a false return `options` may be partly filled.
bool ParsePlatformOptions(int argc, const char* const* argv, const char* environmentWindow,
                          PlatformOptions& options, std::string& error,
                          ProgramOptionReader* program) {
  options = PlatformOptions{};
  bool explicitWindow = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // The name is recorded before the option is recognised, so the repeat check also covers the
    // options that the program's own reader takes.
    if (const std::string name = OptionName(a); !name.empty()) {
      const auto& given = options.Given;
      if (!MayRepeat(name) && std::find(given.begin(), given.end(), name) != given.end()) {
        error = "the option " + Shown(name.c_str()) + " is given twice";
        return false;
      }
      options.Given.push_back(name);
    }
    if (std::strcmp(a, "--headless") == 0) {
      options.Headless = true;
    } else if (std::strcmp(a, "--help") == 0) {
      options.Help = true;
    } else if (std::strcmp(a, "--version") == 0) {
      options.Version = true;
    } else if (std::strcmp(a, "--stop") == 0) {
      options.Stop = true;
    } else if (StartsWith(a, "--screen=")) {
      if (!ParseScreen(a + 9, options)) {
        error = "bad --screen value \"" + Shown(a + 9) + "\": expected WxH or WxH,WxH,..., each 1 to 16384 and 16384 wide in all";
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
    } else if (StartsWith(a, "--input=")) {
      options.InputScript = a + 8;
    } else if (StartsWith(a, "--window-id=") || std::strcmp(a, "--window-id") == 0 ||
               std::strcmp(a, "-window-id") == 0) {
      const bool separate = std::strchr(a, '=') == nullptr;
      if (separate && i + 1 >= argc) {
        error = std::string(a) + " needs a window id";
        return false;
      }
      // The separate form steps `i` past the id, or the loop would read the id again as an
      // argument of its own; otherwise the value starts after the 12 characters of "--window-id=".
      const char* value = separate ? argv[++i] : a + 12;
      if (!ParseWindowId(value, options.WindowId)) {
        error = "bad window id \"" + Shown(value) + "\"";
        return false;
      }
      options.HasWindowId = true;
      // Window and root exclude each other, and the later one wins: "--root --window-id=5" ends
      // with window 5 and Root false.
      options.Root = false;
      explicitWindow = true;
    } else if (std::strcmp(a, "--root") == 0 || std::strcmp(a, "-root") == 0) {
      options.Root = true;
      options.HasWindowId = false;
      explicitWindow = true;
    } else if (const auto answer = program ? program->Take(argc, argv, i, error)
                                           : ProgramOptionReader::NotMine;
               answer != ProgramOptionReader::NotMine) {
      // The program's reader is asked only after the platform's names have failed to match; an
      // answer that is neither NotMine nor Refused ends the work on this argument.
      if (answer == ProgramOptionReader::Refused) return false;
    } else if (StartsWith(a, "--")) {
      error = "unknown option \"" + Shown(a) + "\" (try --help)";
      return false;
    } else {
      // Whatever has no leading "--" and was claimed by nobody lands here, in the order given.
      options.Arguments.emplace_back(a);
    }
  }
  if (program && !program->Finish(options, error)) return false;
  // The environment counts only when the command line named neither a window nor the root;
  // otherwise it is not even parsed, so a bad id there does no harm.
  if (!explicitWindow && environmentWindow && *environmentWindow) {
    if (!ParseWindowId(environmentWindow, options.WindowId)) {
      error = "bad window id \"" + Shown(environmentWindow) + "\" in XSCREENSAVER_WINDOW";
      return false;
    }
    options.HasWindowId = true;
  }
  // Checked after the loop because --headless and --screen may come in either order.
  if (options.Headless && options.HasScreenSize) {
    int width = options.ScreenWidth, height = options.ScreenHeight;
    std::string given = std::to_string(width) + "x" + std::to_string(height);
    for (const PlatformOptions::MonitorSize& more : options.MoreScreens) {
      // Monitors stand side by side, so the screen is as wide as their sum and as high as the
      // tallest: "8192x4096,8192x8192" makes 16384 by 8192, 134217728 pixels, and is refused,
      // while "8192x8192" alone is exactly at the limit.
      width += more.Width;
      height = std::max(height, more.Height);
      given += "," + std::to_string(more.Width) + "x" + std::to_string(more.Height);
    }
    if (static_cast<long long>(width) * height > kLargestHeadlessScreen) {
      error = "--screen=" + given + " is too large for the headless screen: at most 67108864 pixels";
      return false;
    }
  }
  return true;
}

// Cuts the text at its commas and reads one size from each piece. On false, `sizes` may still hold
// the pieces read before the fault, so callers must not use it then.
bool ParseMonitorSizes(std::string_view text, std::vector<PlatformOptions::MonitorSize>& sizes) {
  sizes.clear();
  long long total = 0;
  std::string_view rest(text);
  for (;;) {
    const size_t comma = rest.find(',');
    uint64_t w, h;
    // Without a further comma the count is npos, which makes substr take all that remains.
    if (!ParseWidthByHeight(rest.substr(0, comma), kLargestScreenSide, w, h)) return false;
    if (w < 1 || h < 1) return false;
    total += static_cast<long long>(w);
    sizes.push_back({static_cast<int>(w), static_cast<int>(h)});
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // Each monitor can be within bounds and the row still too wide: "10000x100,10000x100" adds up to
  // 20000 and fails only here.
  return total <= kLargestScreenSide;
}
