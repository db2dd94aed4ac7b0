/*
 * Decides from a name and first bytes alone, opening no file, what a clean-up may remove.
 */
#include "platform/services/temporary_names.h"

#include <cstring>

bool IsTemporaryOf(const std::string& name, const std::string& prefix) {
  return name.size() == prefix.size() + kUniqueLetters && name.compare(0, prefix.size(), prefix) == 0;
}

bool IsPictureTemporary(const std::string& name) {
  static constexpr char kSuffix[] = ".png.";
  constexpr size_t kSuffixLength = sizeof kSuffix - 1;
  if (name.size() < 1 + kSuffixLength + kUniqueLetters || name[0] != '.') return false;
  // The length test above keeps this from wrapping; ".a.png.XXXXXX" gives 2, while an empty NAME
  // gives 1 and is refused.
  const size_t at = name.size() - kUniqueLetters - kSuffixLength;
  return at > 1 && name.compare(at, kSuffixLength, kSuffix) == 0;
}

bool BeginsAsPicture(const unsigned char* head, size_t got) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // With got 0 nothing is compared, so an empty file passes.
  return got <= sizeof kSignature && std::memcmp(head, kSignature, got) == 0;
}
