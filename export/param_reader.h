// Reading a parameter file back: the view, size and iteration limit of a
// file as the save-view command writes it, turned back into the engine's
// terms (Y the negated imaginary part, as the window's views hold it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/escape_time.h"

struct SavedViewFile {
  ViewRect View;  // the engine's view: YLow is the top row, -(the file's High Y)
  int32_t Iterations;  // 2 ... 32767, or up to 2^31 - 1 in a deep file
  int32_t Width;
  int32_t Height;
  // A deep file's centre (decimals; Y on the engine's axis, the negated
  // imaginary part) and spans; CentreX empty in a file of the 80-bit format.
  std::string CentreX;
  std::string CentreY;
  long double SpanX;
  long double SpanY;
};

// A picture of at most this many pixels; each side at least 2, since the
// columns of a view lie (XHigh - XLow) / (Width - 1) apart.
inline constexpr int64_t kLargestPicture = int64_t{1} << 26;

// Empty when width x height can be computed, else why not ("size 0x5 ...").
std::string PictureSizeProblem(int64_t width, int64_t height);

struct ParamReadError {
  int Line = 0;  // 1-based; the line after the last one for a label never seen
  std::string What;
};

// The text of a whole file: CR LF or LF line ends, blanks at line ends
// ignored, the labels in the order the save writes them, each once.
bool ParseParamText(std::string_view text, SavedViewFile& saved, ParamReadError& error);

// Reads `path`; on failure `message` is one line naming the file, and the
// line and what is wrong with it where the text is at fault.
bool ReadParamFile(const std::string& path, SavedViewFile& saved, std::string& message);
