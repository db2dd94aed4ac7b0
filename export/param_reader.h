// Reading a parameter file back: the view, size and iteration limit of a
// file as the save-view command writes it, turned back into the engine's
// terms (Y the negated imaginary part, as the window's views hold it); a
// deep file's centre at the precision its pixel steps need.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "export/saved_view.h"

struct ParamReadError {
  int Line = 0;  // 1-based; the line after the last one for a label never seen
  std::string What;
};

// The text of a whole file: CR LF or LF line ends, blanks at line ends
// ignored, the labels in the order the save writes them, each once.
bool ParseParamText(std::string_view text, SavedView& saved, ParamReadError& error);

// Reads `path`; on failure `message` is one line naming the file, and the
// line and what is wrong with it where the text is at fault.
bool ReadParamFile(const std::string& path, SavedView& saved, std::string& message);
