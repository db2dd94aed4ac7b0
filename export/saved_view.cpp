// The size rule every saved view's picture keeps.
#include "export/saved_view.h"

std::string PictureSizeProblem(int64_t width, int64_t height) {
  const std::string size = "size " + std::to_string(width) + "x" + std::to_string(height);
  if (width <= 0 || height <= 0) return size + " has no pixels";
  if (width < 2 || height < 2) return size + ": each side needs at least 2 pixels";
  // Dividing avoids an overflowing product, and height is at least 2 by now: at 8192x8193 the
  // quotient is 8191, so the size is refused.
  if (width > kLargestPicture / height) return size + " is over 2^26 pixels";
  return {};
}
