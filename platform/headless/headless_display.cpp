// The headless backend: an RGB screen in memory and nobody in front of it.
// Nothing paces the steps, message boxes are answered at once on stderr,
// and once the script is played out no input can ever come.
#include <string>

#include "platform/device/gdi.h"
#include "platform/display.h"
#include "platform/framework/input.h"
#include "platform/services/options.h"
#include "platform/services/services.h"

namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

class HeadlessDisplay final : public DisplayBackend {
 public:
  bool Open(const PlatformOptions& options, std::string&) override {
    const int width = options.HasScreenSize ? options.ScreenWidth : kDefaultWidth;
    const int height = options.HasScreenSize ? options.ScreenHeight : kDefaultHeight;
    SetScreenSize(width, height);
    InputSetCursorPosition(width / 2, height / 2);
    return true;
  }
  void Pump() override {}
  bool PacedByRefresh() const override { return false; }
  bool WaitForInput() override { return false; }
  int ShowMessageBox(const std::string& utf8Text, const std::string& utf8Caption,
                     UINT style) override {
    PrintMessageBox(utf8Text, utf8Caption);
    return MessageBoxDefaultButton(style);
  }
  void SetCursorVisible(bool) override {}
  void WarpCursor(int, int) override {}
  void Close() override {}
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessDisplay() { return std::make_unique<HeadlessDisplay>(); }
