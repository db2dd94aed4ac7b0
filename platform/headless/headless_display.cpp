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
#include "platform/framework/cursor.h"
#include "platform/framework/input.h"
#include "platform/services/options.h"
#include "platform/services/services.h"

namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

class HeadlessDisplay final : public DisplayBackend {
 public:
  bool Open(const PlatformOptions& options, std::string&) override {
    std::vector<SIZE> sizes{SIZE{options.HasScreenSize ? options.ScreenWidth : kDefaultWidth,
                                 options.HasScreenSize ? options.ScreenHeight : kDefaultHeight}};
    for (const PlatformOptions::MonitorSize& more : options.MoreScreens) {
      sizes.push_back(SIZE{more.Width, more.Height});
    }
    LayOut(sizes);
    // The cursor starts at the centre of the primary.
    InputSetCursorPosition(sizes.front().cx / 2, sizes.front().cy / 2);
    return true;
  }
  std::vector<RECT> Monitors() const override { return monitors_; }
  // The cursor stays where it was, within the new screen.
  bool ChangeMonitors(const std::vector<SIZE>& sizes) override {
    if (sizes.empty()) return false;
    LayOut(sizes);
    POINT cursor{};
    GetCursorPos(&cursor);
    InputSetCursorPosition(cursor.x, cursor.y);
    InputDisplayChanged();
    return true;
  }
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
  void LayOut(const std::vector<SIZE>& sizes) {
    monitors_.clear();
    int width = 0;
    int height = 0;
    for (const SIZE& size : sizes) {
      monitors_.push_back(RECT{static_cast<int16_t>(width), 0, static_cast<int16_t>(width + size.cx),
                               static_cast<int16_t>(size.cy)});
      width += size.cx;
      height = std::max(height, static_cast<int>(size.cy));
    }
    SetScreenSize(width, height);
  }

  std::vector<RECT> monitors_;
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessDisplay() { return std::make_unique<HeadlessDisplay>(); }
