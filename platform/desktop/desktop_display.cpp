// Replaced on Windows by windows/desktop_display.cpp.
// The choice is made as the display opens, when the options are known; the
// chosen backend then answers every call.
#include "platform/desktop/desktop_display.h"

#include <cstdlib>

#include "platform/services/options.h"
#include "platform/wayland/wayland_display.h"

namespace {

// Open must run first: Pump, WaitForInput and ShowMessageBox use the chosen backend without a null
// test, while the remaining calls also work with none.
class DesktopDisplay final : public DisplayBackend {
 public:
  explicit DesktopDisplay(bool settings) : settings_(settings) {}

  bool Open(const PlatformOptions& options, std::string& error) override {
    // SDL_VIDEODRIVER asks for one of SDL's drivers by name.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // One failed condition is enough to go straight to SDL. An SDL_VIDEODRIVER that is set but
    // empty counts as unset.
    const bool coversScreen = !settings_ && !options.HasWindowId && !options.Root &&
                              !options.HasScreenSize && !(driver && *driver);
    if (coversScreen) {
      chosen_ = OpenWaylandDisplay(options, error);
      if (chosen_) return true;
      // No backend and no message means Wayland does not apply here, so SDL gets its turn; a
      // message ends the opening with chosen_ still null.
      if (!error.empty()) return false;
    }
    // Stored before it is opened, so a Close after a failed Open still reaches it.
    chosen_ = MakeSdlDisplay();
    return chosen_->Open(options, error);
  }
  void Pump() override { chosen_->Pump(); }
  bool WaitForInput() override { return chosen_->WaitForInput(); }
  int ShowMessageBox(const std::string& utf8Text, const std::string& utf8Caption,
                     UINT style) override {
    return chosen_->ShowMessageBox(utf8Text, utf8Caption, style);
  }
  void SetCursorVisible(bool visible) override {
    if (chosen_) chosen_->SetCursorVisible(visible);
  }
  void WarpCursor(int x, int y) override {
    if (chosen_) chosen_->WarpCursor(x, y);
  }
  void Close() override {
    if (chosen_) chosen_->Close();
  }
  // With no backend chosen the answer is true.
  bool PacedByRefresh() const override { return !chosen_ || chosen_->PacedByRefresh(); }
  std::vector<RECT> Monitors() const override {
    return chosen_ ? chosen_->Monitors() : DisplayBackend::Monitors();
  }

 private:
  bool settings_;
  // Null until Open has picked a backend, and owned here from then on.
  std::unique_ptr<DisplayBackend> chosen_;
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeDesktopDisplay(bool settings) {
  return std::make_unique<DesktopDisplay>(settings);
}
