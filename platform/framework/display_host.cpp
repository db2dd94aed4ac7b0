// The framework's answers to a display backend, so that the backend needs
// nothing of the window table or the queue beyond the display seam.
#include "platform/framework/display_host.h"

#include "platform/framework/messages.h"
#include "platform/framework/window.h"
#include "platform/framework/window_table.h"

namespace {

class FrameworkHost final : public DisplayHost {
 public:
  std::vector<TopLevelWindowInfo> ShownWindows() override {
    std::vector<TopLevelWindowInfo> shown = VisibleTopLevelWindows();
    for (TopLevelWindowInfo& window : shown) {
      if (const WindowObject* object = WindowObjectOf(window.Handle)) {
        window.Caption = object->CaptionArea();
      }
    }
    return shown;
  }
  void CloseShownWindow(HWND window) override {
    if (IsWindowEnabled(window)) PostMessage(window, WM_CLOSE, 0, 0);
  }
};

}  // namespace

DisplayHost& FrameworkDisplayHost() {
  static FrameworkHost host;
  return host;
}
