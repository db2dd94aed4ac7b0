// Any command line (arguments split at NUL bytes; the first piece is the
// XSCREENSAVER_WINDOW value, absent when empty) through the platform's
// option parser and the program's: a refusal is one line, and what is
// accepted lies within the options' ranges, with no "--" argument left
// for the program.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/services/options.h"
#include "shell/program_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> pieces(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      pieces.emplace_back();
    } else {
      pieces.back() += static_cast<char>(data[i]);
    }
  }
  std::vector<const char*> argv{"quillfathom"};
  for (size_t i = 1; i < pieces.size(); ++i) argv.push_back(pieces[i].c_str());
  const char* environmentWindow = pieces[0].empty() ? nullptr : pieces[0].c_str();

  PlatformOptions options;
  ProgramOptions program;
  SaverCommandLine commandLine(program);
  std::string error;
  if (!ParsePlatformOptions(static_cast<int>(argv.size()), argv.data(), environmentWindow, options,
                            error, &commandLine)) {
    if (error.empty() || error.find_first_of("\r\n") != std::string::npos) std::abort();
    return 0;
  }
  if (options.HasScreenSize && (options.ScreenWidth < 1 || options.ScreenWidth > 16384 ||
                                options.ScreenHeight < 1 || options.ScreenHeight > 16384)) {
    std::abort();
  }
  if (options.HasWindowId && (options.WindowId == 0 || options.Root)) std::abort();
  if (options.Arguments.size() >= argv.size()) std::abort();
  for (const std::string& argument : options.Arguments) {
    if (argument.rfind("--", 0) == 0) std::abort();
  }
  const RenderRequest& job = program.RenderJob;
  if (program.Render ? (job.File.empty() || !program.ViewFile.empty() || job.Threads > 1024 ||
                        job.Supersample > 8 || (job.Width == 0) != (job.Height == 0))
                     : (job.Width || job.Threads || job.Supersample || !job.Out.empty())) {
    std::abort();
  }
  return 0;
}
