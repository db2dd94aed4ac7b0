// A saved view as the engine's first state.
#include "export/view_to_zoom.h"

#include "core/render_picture.h"

// Refits the saved view from its own picture size to the engine's canvas, so CanvasWidth and
// CanvasHeight must be set before the call.
void StartFromSavedView(ZoomEngine& engine, const SavedView& saved) {
  const int32_t w = engine.CanvasWidth, h = engine.CanvasHeight;
  // Deep takes precedence because View is filled for deep views too, but only with rounded edges.
  if (saved.Deep) {
    engine.StartFromDeepView(DeepViewForSize(*saved.Deep, saved.Width, saved.Height, w, h),
                             saved.Iterations);
  } else {
    engine.StartFromView(ViewForSize(saved.View, saved.Width, saved.Height, w, h),
                         saved.Iterations);
  }
}
