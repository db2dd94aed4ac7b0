// The record of a saved view, from the zoom state.
#include "export/view_on_screen.h"

#include "export/deep_lines.h"

ParamRecord ViewOnScreen(const ZoomEngine& engine) {
  const RECT& source = engine.SourceRect;
  ParamRecord record = DefaultParams;
  const int16_t width = static_cast<int16_t>(source.right - source.left);
  const int16_t height = static_cast<int16_t>(source.bottom - source.top);
  const int16_t cx = static_cast<int16_t>(width / 2 + source.left);
  const int16_t cy = static_cast<int16_t>(height / 2 + source.top);
  engine.PixelRectToView(cy, cx, width, height, engine.ShownView, record.View);
  record.Width = engine.CanvasWidth;
  record.Height = engine.CanvasHeight;
  record.ColoringMethod = 2;
  record.BandWidth = 2;
  record.Iterations = engine.MaxIterations;
  if (const DeepArithmetic* deep = engine.Deep()) {
    // The bounds below are only the nearest long doubles; the deep lines
    // place the view.
    DeepView screen = deep->Shown();
    DeepPixelRectToView(engine.CanvasWidth, engine.CanvasHeight, cy, cx, width, height, screen);
    record.View = NearestViewRect(screen);
    SetDeepLines(record, screen, screen.SpanX / (record.Width - 1),
                 screen.SpanY / (record.Height - 1));
  }
  // The engine's Y is the negated imaginary part; the viewer wants the
  // imaginary part itself, lower bound first.
  const long double mappedYLow = record.View.YLow;
  record.View.YLow = -record.View.YHigh;
  record.View.YHigh = -mappedYLow;
  return record;
}
