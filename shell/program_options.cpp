// The program's options of the command line.
#include "shell/program_options.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "config/size_setting.h"
#include "platform/services/command_line_path.h"
#include "platform/services/parse_number.h"
#include "platform/services/services.h"
#include "platform/services/shown_text.h"

namespace {

// Reads the program's arguments into one ProgramOptions, checks how they combine, and makes the
// run's settings from them. Take handles one argument per call and passes what it does not know to
// ParseRenderOption; Finish refuses combinations that clash; BeforeDisplay then picks a render or
// the saver. All three work on the same options_, so Finish and BeforeDisplay rely on Take having
// gone through the arguments first.
constexpr unsigned long long kMostThreads = 1024;
constexpr unsigned long long kMostSamplesPerSide = 8;

std::string Shown(const char* text) { return ShownArgument(text); }

bool StartsWith(const char* text, const char* prefix) {
  return std::string_view(text).starts_with(prefix);
}

// The options a render takes; every other one is the saver's, and is
// refused with --render rather than ignored.
constexpr const char* kRenderOptions[] = {"--render", "--size",    "--out",
                                          "--threads", "--supersample", "--help",
                                          "--version"};

// The match is exact, so a name has to come without its "=value" part.
bool RenderTakes(const std::string& name) {
  for (const char* option : kRenderOptions) {
    if (name == option) return true;
  }
  return false;
}

// WxH for a render: each side up to 2^26 (the picture's own limit is checked
// with the file, where its size is known).
bool ParseRenderSize(const char* text, RenderRequest& job) {
  // Parsed into locals, so a bad text leaves the job's size as it was. A zero side is left to the
  // caller to refuse.
  uint64_t w, h;
  if (!ParseWidthByHeight(text, 1ull << 26, w, h)) return false;
  job.Width = static_cast<int64_t>(w);
  job.Height = static_cast<int64_t>(h);
  return true;
}

// The render options; false with `error` set for a bad value. Not one of
// them: `used` stays false.
bool ParseRenderOption(const char* a, ProgramOptions& options, bool& used, std::string& error) {
  RenderRequest& job = options.RenderJob;
  // Set before the chain and cleared only by its last branch, so an option with a bad value still
  // counts as recognised.
  used = true;
  if (StartsWith(a, "--render=")) {
    options.Render = true;
    // 9 is the length of "--render=", so a + 9 is the value. The offsets in the other branches
    // follow their prefixes the same way and must change with them.
    job.File = CommandLinePath(a + 9);
    if (job.File.empty()) error = "--render needs a parameter file";
  } else if (StartsWith(a, "--size=")) {
    if (!ParseRenderSize(a + 7, job) || job.Width == 0 || job.Height == 0) {
      error = "bad --size value \"" + Shown(a + 7) + "\": expected WxH, each 1 to 67108864";
    }
  } else if (StartsWith(a, "--out=")) {
    job.Out = CommandLinePath(a + 6);
    if (job.Out.empty()) error = "--out needs a file name";
  } else if (StartsWith(a, "--threads=")) {
    uint64_t n = 0;
    // Zero is refused because a 0 in the job means the option was not given, which is also how
    // Finish reads it.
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
  // The result rests on `error` being empty on entry: a message left there earlier would make any
  // argument look refused.
  return error.empty();
}

// A side as the INI file could hold it: a whole number, signed or not,
// read as the profile reads one (saturated to int); its meaning (0 full
// screen, the limits) is the saver's.
bool ParseSide(const char* text, int& side) {
  const bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  uint64_t value;
  if (!ParseNumber(text, UINT32_MAX, value)) return false;
  // The sign is applied in long long because a magnitude up to 4294967295 does not fit an int. The
  // next line then saturates: 3000000000 becomes 2147483647, and -3000000000 becomes -2147483648.
  const long long whole = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
  side = whole > INT_MAX ? INT_MAX : whole < INT_MIN ? INT_MIN : static_cast<int>(whole);
  return true;
}

}  // namespace

ProgramOptionReader::Answer SaverCommandLine::Take(int argc, const char* const* argv, int& i,
                                                   std::string& error) {
  const char* a = argv[i];
  if (StartsWith(a, "--view=") || std::strcmp(a, "--view") == 0) {
    // Empty is no saved view: a settings app may hand over its file
    // chooser's argument with nothing chosen.
    const bool separate = a[6] == '\0';
    // The separate form takes the following argument as its file, so it cannot be the last one.
    // The ++i below moves the caller's index past that file, or it would be read again as an
    // argument of its own.
    if (separate && i + 1 >= argc) {
      error = "--view needs a parameter file";
      return Refused;
    }
    options_.ViewFile = CommandLinePath(separate ? argv[++i] : a + 7);
    return Taken;
  }
  if (StartsWith(a, "--side=")) {
    if (!ParseSide(a + 7, options_.Side)) {
      error = "bad --side value \"" + Shown(a + 7) + "\": expected a whole number";
      return Refused;
    }
    // A flag of its own is needed because 0 and -1 are real side settings, so no number is free to
    // mean "not given".
    options_.HasSide = true;
    return Taken;
  }
  // One row for each 0-or-1 option: its prefix with the equals sign, and pointers to the two
  // members it sets. A new option of this kind needs a row here, its two members, a line in
  // SettingsForRun and one in Usage.
  struct Switch {
    const char* Prefix;
    bool ProgramOptions::*Given;
    bool ProgramOptions::*Value;
  };
  static constexpr Switch kSwitches[] = {
      {"--deep=", &ProgramOptions::HasDeep, &ProgramOptions::Deep},
      {"--every-monitor=", &ProgramOptions::HasEveryMonitor, &ProgramOptions::EveryMonitor},
      {"--smooth=", &ProgramOptions::HasSmooth, &ProgramOptions::Smooth},
  };
  for (const Switch& s : kSwitches) {
    if (!StartsWith(a, s.Prefix)) continue;
    const char* value = a + std::strlen(s.Prefix);
    // The whole value is compared, so "--deep=", "--deep=01" and "--deep=yes" are all refused.
    if (std::strcmp(value, "0") != 0 && std::strcmp(value, "1") != 0) {
      // Drops the prefix's equals sign for the message: "--deep=" is named as "--deep".
      const std::string name(s.Prefix, std::strlen(s.Prefix) - 1);
      error = "bad " + name + " value \"" + Shown(value) + "\": expected 0 or 1";
      return Refused;
    }
    options_.*s.Given = true;
    options_.*s.Value = *value == '1';
    return Taken;
  }
  bool used = false;
  if (!ParseRenderOption(a, options_, used, error)) return Refused;
  // An argument no branch knew leaves `error` empty and `used` false, and so ends as NotMine
  // instead of a refusal.
  return used ? Taken : NotMine;
}

bool SaverCommandLine::Finish(const PlatformOptions& platform, std::string& error) {
  const RenderRequest& job = options_.RenderJob;
  // A nonzero number or a nonempty name shows that the option was given, since the parser refuses
  // zeros and empty names. Only Width is tested, as both sides are set together.
  if (!options_.Render && (job.Width || !job.Out.empty() || job.Threads || job.Supersample)) {
    error = "--size, --out, --threads and --supersample go with --render=FILE";
    return false;
  }
  // The checks below concern a render only; a saver run keeps its remaining arguments, which pick
  // its mode.
  if (!options_.Render) return true;
  for (const std::string& name : platform.Given) {
    if (!RenderTakes(name)) {
      error = Shown(name.c_str()) + " is an option of the saver and does not go with --render";
      return false;
    }
  }
  if (!platform.Arguments.empty()) {
    // Built by appending to one quote character: g++ 12 warns of an overlap
    // it imagines when a one-character literal goes in front of a string.
    error.assign(1, '"');
    error += Shown(platform.Arguments.front().c_str());
    error += "\" picks the saver's mode and does not go with --render";
    return false;
  }
  return true;
}

std::string SaverCommandLine::Usage() const {
  return std::string(
             "Usage: quillfathom [OPTION]... [/C | /S]\n"
             "An endless zoom into the Mandelbrot set, as a screen saver.\n"
             "\n"
             "  /C, -C            show the settings instead of running the saver\n") +
         PlatformRunUsage() +
         "  --side=N          the picture's side for this run (0 full screen, -1 the\n"
         "                    whole screen; as the Side setting, which is neither\n"
         "                    read nor written)\n"
         "  --deep=0|1        for this run, start over at the end of 80 bits (0) or\n"
         "                    zoom on deeper (1; as the Deep setting, likewise)\n"
         "  --every-monitor=0|1\n"
         "                    for this run, a zoom on the primary monitor alone (0) or\n"
         "                    on every monitor (1; as the EveryMonitor setting)\n"
         "  --smooth=0|1      for this run, show the zoom step by step (0) or at a\n"
         "                    constant rate (1; as the Smooth setting)\n" +
         HostWindowUsage() +
         "  --view=FILE, --view FILE\n"
         "                    start the zoom from the view of a saved parameter file\n"
         "  --render=FILE     write a PNG picture of a saved parameter file and exit\n"
         "  --size=WxH        with --render: the picture's size (default: the file's)\n"
         "  --out=PATH        with --render: the picture (default: FILE's name, .png)\n"
         "  --threads=N       with --render: threads to count with (default: all)\n"
         "  --supersample=N   with --render: N x N samples per pixel, 1 to 8 (default 1)\n" +
         PlatformInfoUsage();
}

RunSettings SettingsForRun(const ProgramOptions& options) {
  RunSettings settings;
  // The conditional operator evaluates one branch only, so the stored value is not asked for when
  // the command line gave the setting. The same holds for the three below.
  settings.Side = options.HasSide ? options.Side : StoredSide();
  settings.Deep = options.HasDeep ? options.Deep : StoredDeep();
  settings.EveryMonitor = options.HasEveryMonitor ? options.EveryMonitor : StoredEveryMonitor();
  settings.Smooth = options.HasSmooth ? options.Smooth : StoredSmooth();
  return settings;
}

int SaverCommandLine::BeforeDisplay(PlatformOptions& platform) {
  // A render leaves before any stored setting is read, so its picture does not depend on them.
  if (options_.Render) return kPlatformWithoutDisplay;
  // This replaces the whole Settings object, so it has to come before the view is put into it.
  options_.Settings = SettingsForRun(options_);
  if (!options_.ViewFile.empty()) {
    auto saved = std::make_shared<SavedView>();
    std::string message;
    if (!SavedViewFiles().Read(options_.ViewFile, *saved, message)) {
      std::fprintf(stderr, "quillfathom: %s\n", message.c_str());
      return 2;
    }
    // Reached only after a successful read, so View is either a view that was read or null.
    // MonitorZoom tests it to choose between the saved view and the start picture.
    options_.Settings.View = std::move(saved);
  }
  // Taken from the finished settings, so the platform gets the same answer as the saver, whether
  // it came from the command line or from the stored key.
  platform.EveryMonitor = options_.Settings.EveryMonitor;
  return kPlatformContinue;
}
