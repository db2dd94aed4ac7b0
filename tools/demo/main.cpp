// quill_demo_window [platform options]: the demonstration window on the
// display (or headless with --headless); exit status 0 after a key.
#include "platform/display.h"
#include "platform/services/services.h"
#include "platform/startup.h"
#include "tools/demo/demo_window.h"

namespace {

#ifdef QUILL_DEMO_WITH_SDL
constexpr auto kMakeDisplay = &MakeSdlDisplay;
#else
constexpr std::unique_ptr<DisplayBackend> (*kMakeDisplay)() = nullptr;
#endif

}  // namespace

int main(int argc, char** argv) {
  const int started = PlatformStart(argc, argv, kMakeDisplay);
  if (started != kPlatformContinue) return started;
  static DemoApp app;
  app.Start("Quillfathom demo");
  app.Run();
  ExitProgram(0);
}
