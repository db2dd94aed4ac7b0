// A saved parameter file against the text the model expects of it.
#pragma once

#include <string>
#include <vector>

#include "tests/model/zoom_model.h"

namespace zoom_model {

struct Mismatch {
  int file;  // 1-based, as in the name QFathNN.TVR
  int line;  // 1-based; 0 for the file as a whole
  std::string expected, actual;
};

std::vector<std::string> SplitCrLf(const std::string& text);

// Adds to `out` every line of file `number` that is not the model's, and the
// file as a whole when its closing pair is not there.
void CompareFile(int number, const std::string& text, const SavedView& saved,
                 std::vector<Mismatch>& out);

}  // namespace zoom_model
