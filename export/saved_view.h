// A saved view, whatever file holds it: the part of the plane a picture
// shows, its size and its iteration limit, in the engine's terms (Y the
// negated imaginary part, top row first, as the window's views hold it).
// A format writes and reads it behind SavedViewFormat.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/deep_view.h"
#include "core/escape_time.h"

struct SavedView {
  // The bounds; for a deep view only the nearest long doubles of its edges.
  ViewRect View{};
  // A view finer than 80 bits can place: its centre and spans.
  std::optional<DeepView> Deep;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Iterations = 0;  // 2 ... 32767, or up to 2^31 - 1 for a deep view
};

// A picture of at most this many pixels; each side at least 2, since the
// columns of a view lie (XHigh - XLow) / (Width - 1) apart.
inline constexpr int64_t kLargestPicture = int64_t{1} << 26;

// Empty when width x height can be computed, else why not ("size 0x5 ...").
std::string PictureSizeProblem(int64_t width, int64_t height);

// One kind of file that holds a saved view.
class SavedViewFormat {
 public:
  virtual ~SavedViewFormat() = default;
  // Creates or replaces `path` with `view`. Returns only once the file is
  // complete; a failure is the format's to report.
  virtual void Write(const std::string& path, const SavedView& view) const = 0;
  // Reads `path`; on failure `message` is one line naming the file and what
  // is wrong with it.
  virtual bool Read(const std::string& path, SavedView& view, std::string& message) const = 0;
  // The first name of the format's numbered series that no file has yet.
  virtual std::string FirstFreePath() const = 0;
};

// The format the program saves its views in and reads them from: the
// parameter file (export/param_file.cpp).
const SavedViewFormat& SavedViewFiles();
