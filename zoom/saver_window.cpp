// The parts of the saver window that belong to the zoom engine: its message
// table and the constructor that sets the engine up without any services.
#include "zoom/saver_window.h"

#include "platform/framework/messages.h"

namespace {

const MessageEntry kSaverMessages[] = {
    {WM_KEYDOWN, AsMessageMethod(&SaverWindow::SaveView)},
    {WM_MOUSEMOVE, AsMessageMethod(&SaverWindow::MouseMoved)},
};

}  // namespace

SaverWindow::SaverWindow(const EngineSetup& setup) : WindowObject(nullptr, "Quillfathom") {
  CanvasWidth = setup.Side;
  CanvasHeight = setup.Side;
  ScreenWidth = setup.ScreenWidth;
  ScreenHeight = setup.ScreenHeight;
  SetFirstZoomState();
}

void SaverWindow::SetFirstZoomState() {
  NextColumn = 0;
  AutoTune = 1;
  MaxIterations = 50;
  ZoomCount = 0;
  TargetView = {-4, 2, -3, 3};
  ShownView = TargetView;
  SourceRect = {0, 0, CanvasWidth, CanvasHeight};
}

std::span<const MessageEntry> SaverWindow::MessageTable() const { return kSaverMessages; }

void SaverWindow::PixelRectToView(int16_t centreRow, int16_t centreColumn, int16_t width,
                                  int16_t height, ViewRect source, ViewRect& result) {
  PixelRectToViewOn(CanvasWidth, CanvasHeight, centreRow, centreColumn, width, height, source,
                    result);
}
