// The headless backend: an RGB screen in memory and nobody in front of it.
// Nothing paces the steps, message boxes are answered at once on stderr,
// and once the script is played out no input can ever come. The monitors of
// --screen=WxH,WxH,... stand side by side from the left, top-aligned, on
// one screen as wide as all of them and as tall as the tallest.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/device/gdi.h"
#include "platform/device/screen_fade.h"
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
    int width = options.HasScreenSize ? options.ScreenWidth : kDefaultWidth;
    int height = options.HasScreenSize ? options.ScreenHeight : kDefaultHeight;
    monitors_ = {RECT{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)}};
    const POINT centre{static_cast<int16_t>(width / 2), static_cast<int16_t>(height / 2)};
    for (const PlatformOptions::MonitorSize& more : options.MoreScreens) {
      monitors_.push_back(RECT{static_cast<int16_t>(width), 0,
                               static_cast<int16_t>(width + more.Width),
                               static_cast<int16_t>(more.Height)});
      width += more.Width;
      height = std::max(height, more.Height);
    }
    SetScreenSize(width, height);
    // The cursor starts at the centre of the primary.
    InputSetCursorPosition(centre.x, centre.y);
    return true;
  }
  std::vector<RECT> Monitors() const override { return monitors_; }
  // Each look at an empty queue is a refresh nobody sees.
  void Pump() override { AdvanceScreenFade(); }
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

 private:
  std::vector<RECT> monitors_;
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessDisplay() { return std::make_unique<HeadlessDisplay>(); }
