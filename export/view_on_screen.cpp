// The saved view of the screen, from the zoom state.
#include "export/view_on_screen.h"

#include <utility>

SavedView ViewOnScreen(const ZoomEngine& engine) {
  const RECT& source = engine.SourceRect;
  SavedView saved;
  const int16_t width = static_cast<int16_t>(source.right - source.left);
  const int16_t height = static_cast<int16_t>(source.bottom - source.top);
  const int16_t cx = static_cast<int16_t>(width / 2 + source.left);
  const int16_t cy = static_cast<int16_t>(height / 2 + source.top);
  engine.PixelRectToView(cy, cx, width, height, engine.ShownView, saved.View);
  saved.Width = engine.CanvasWidth;
  saved.Height = engine.CanvasHeight;
  saved.Iterations = engine.MaxIterations;
  DeepView screen;
  if (engine.Arithmetic().ShownRectView(engine.CanvasWidth, engine.CanvasHeight, cy, cx, width,
                                        height, screen)) {
    // The bounds are then only the nearest long doubles of the precise view.
    saved.View = NearestViewRect(screen);
    saved.Deep = std::move(screen);
  }
  return saved;
}
