// quill_demo_window [platform options]: the demonstration window on the
// display (or headless with --headless); exit status 0 after a key.
#include "platform/desktop/desktop_display.h"
#include "platform/services/services.h"
#include "platform/startup.h"
#include "tools/demo/demo_window.h"

namespace {

// An ordinary window, as the settings are.
std::unique_ptr<DisplayBackend> MakeDisplay() { return MakeDesktopDisplay(/*settings=*/true); }

}  // namespace

int main(int argc, char** argv) {
  const int started = PlatformStart(argc, argv, &MakeDisplay);
  if (started != kPlatformContinue) return started;
  static DemoApp app;
  app.Start("Quillfathom demo");
  app.Run();
  ExitProgram(0);
}
