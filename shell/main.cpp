// quillfathom [options] [/c | /s]: the screen saver. The platform takes its
// own options out and hands the rest to the program's (program_options.h);
// the first remaining argument picks the mode. The exit status is 0 however
// the saver ends. --render=FILE makes a picture of a saved view instead,
// without any display; --view=FILE starts the zoom from one.
#include "core/count_stop.h"
#include "platform/desktop/desktop_display.h"
#include "platform/display.h"
#include "platform/framework/terminate_request.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/framework/terminate_signals.h"
#include "platform/services/services.h"
#include "platform/startup.h"
#include "resources/dialog_templates.h"
#include "shell/program_options.h"
#include "shell/render_mode.h"
#include "shell/saver_app.h"

namespace {

// Made once the platform options are out of the command line, so that the
// settings (an ordinary window) and the saver can differ in their backend.
std::unique_ptr<DisplayBackend> MakeDisplay() {
  return MakeDesktopDisplay(ConfigurationRequested(CommandLineArguments()));
}

// The one application object, with static storage.
SaverApp App;

}  // namespace

int main(int argc, char** argv) {
  EnsureStandardStreams();
  InstallTerminateSignals();
  ProgramOptions options;
  SaverCommandLine commandLine(options);
  const int started = PlatformStart(argc, argv, &MakeDisplay, /*singleCopy=*/true, &commandLine);
  if (started == kPlatformWithoutDisplay) return RenderSavedView(options.RenderJob);
  if (started != kPlatformContinue) return started;
  // A count in progress (a first image, a column at a deep limit) gives
  // way to the request to end the run as soon as it comes.
  SetCountingStop(&InputTerminatePending);
  RegisterDialogTemplates(ProgramDialogTemplates());
  App.Settings = options.Settings;
  App.Start("Quillfathom");
  App.Run();
  App.ReleaseMainWindow();
  ExitProgram(0);
}
