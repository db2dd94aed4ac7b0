/*
 * Cuts a saved file's text at its CRLF pairs and holds the pieces, one by one, against
 * ExpectedLines. Differences are appended, so one list can gather several files.
 */
#include "tests/model/file_compare.h"

namespace zoom_model {

std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (;;) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      // What follows the last pair is a line too, even when empty: "a\r\n" gives "a" and "".
      lines.push_back(text.substr(at));
      return lines;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
}

void CompareFile(int number, const std::string& text, const SavedView& saved,
                 std::vector<Mismatch>& out) {
  const std::vector<std::string> expected = ExpectedLines(saved);
  const std::vector<std::string> actual = SplitCrLf(text);
  for (size_t i = 0; i < expected.size(); ++i) {
    const std::string got = i < actual.size() ? actual[i] : "<missing>";
    if (got != expected[i]) out.push_back({number, static_cast<int>(i + 1), expected[i], got});
  }
  // The closing pair: a line ending in a colon, then an address with no line end.
  const size_t closing = expected.size();
  // The count is tested first, since it makes the indexing after it valid. A CRLF after the
  // address would add an empty piece and fail here.
  if (actual.size() != closing + 2 || actual[closing].empty() || actual[closing].back() != ':' ||
      actual[closing + 1].empty() ||
      actual[closing + 1].find_first_of("\r\n") != std::string::npos) {
    out.push_back({number, 0, std::to_string(closing + 2) + " lines ending in 'text:' and an address",
                   std::to_string(actual.size()) + " lines"});
  }
}

}  // namespace zoom_model
