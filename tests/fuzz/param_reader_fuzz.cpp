// Any bytes through the parameter reader: it never crashes, never reads out
// of bounds, and whatever it accepts is a view that can be rendered.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "export/param_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SavedView saved;
  ParamReadError error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!ParseParamText(text, saved, error)) {
    if (error.Line < 1 || error.What.empty() || error.What.find('\n') != std::string::npos) {
      std::abort();
    }
    return 0;
  }
  // A deep view's bounds may be equal (its nearest 18-decimal numbers); it
  // is drawn from its spans.
  const ViewRect& v = saved.View;
  const bool ordered = saved.Deep ? v.XLow <= v.XHigh && v.YLow <= v.YHigh
                                  : v.XLow < v.XHigh && v.YLow < v.YHigh;
  if (!ordered || !std::isfinite(v.XHigh - v.XLow) || !std::isfinite(v.YHigh - v.YLow)) {
    std::abort();
  }
  if (saved.Deep && !(saved.Deep->SpanX > 0 && saved.Deep->SpanY > 0 &&
                      std::isfinite(saved.Deep->SpanX) && std::isfinite(saved.Deep->SpanY))) {
    std::abort();
  }
  if (saved.Iterations < 2 || !PictureSizeProblem(saved.Width, saved.Height).empty()) {
    std::abort();
  }
  return 0;
}
