// The program's own command-line options, read out of what the platform's
// options leave: the settings for this run (side, deep zoom, every monitor,
// smooth), a saved view to start from, or a picture of one to render
// instead of running the saver. They make the run's settings (RunSettings).
#pragma once

#include <cstdint>
#include <string>

#include "platform/startup.h"
#include "shell/run_settings.h"

// --render=FILE with --size=WxH, --out=PATH, --threads=N, --supersample=N.
// Width and height 0: the file's size; threads 0: every processor;
// supersample 0: one sample.
struct RenderRequest {
  std::string File;
  int64_t Width = 0, Height = 0;
  std::string Out;
  int Threads = 0;
  int Supersample = 0;
};

struct ProgramOptions {
  // --side=N: the side setting for this run instead of the INI file's, as
  // the INI file would give it (saturated to the range of int); the last
  // of several counts.
  bool HasSide = false;
  int Side = 0;
  // --deep=0 or --deep=1: the Deep setting for this run, likewise; and so
  // --every-monitor and --smooth for theirs.
  bool HasDeep = false;
  bool Deep = false;
  bool HasEveryMonitor = false;
  bool EveryMonitor = false;
  bool HasSmooth = false;
  bool Smooth = false;
  // --view=FILE: the saver starts from the view of that parameter file
  // (an empty FILE: from the start picture, as without the option).
  std::string ViewFile;
  bool Render = false;
  RenderRequest RenderJob;
  // What the saver runs by, made before the display opens (BeforeDisplay).
  RunSettings Settings;
};

// The settings of a run: each one given on the command line stands for its
// key, which is then neither read nor written; the others are read from the
// settings file now. No view: that is read with the file (BeforeDisplay).
RunSettings SettingsForRun(const ProgramOptions& options);

// The program's options for PlatformStart, read into `options`. Before the
// display they take effect: a render asks for none; otherwise the run's
// settings are made, a --view file read into them, and the display told
// whether to cover every monitor.
class SaverCommandLine final : public ProgramStart {
 public:
  explicit SaverCommandLine(ProgramOptions& options) : options_(options) { options_ = {}; }
  Answer Take(int argc, const char* const* argv, int& i, std::string& error) override;
  bool Finish(const PlatformOptions& platform, std::string& error) override;
  std::string Usage() const override;
  int BeforeDisplay(PlatformOptions& platform) override;

 private:
  ProgramOptions& options_;
};
