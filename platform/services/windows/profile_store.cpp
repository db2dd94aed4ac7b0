// The profiles are kept in the program's folder of the roaming application
// data. A new text goes into a temporary file beside the old one, which is
// closed (Windows renames no open file) and then moved over the old one
// with MoveFileExW, replacing it and writing through to the disk. A save
// that died leaves its temporary file behind; the next save removes it.
#include "platform/services/profile_store.h"

#include <cerrno>
#include <cstdio>

#include "platform/services/profile_seam.h"
#include "platform/services/services.h"
#include "platform/services/windows/app_data.h"
#include "platform/win32/native/files.h"

namespace {

int MoveIntoPlace(const char* from, const char* to) { return MoveReplacing(from, to) ? 0 : -1; }

constexpr size_t kUniqueLetters = 6;

std::string UniqueLetters(unsigned number) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string letters;
  for (size_t i = 0; i < kUniqueLetters; ++i, number /= 36) letters += kLetters[number % 36];
  return letters;
}

}  // namespace

int (*ProfileRename)(const char* from, const char* to) = MoveIntoPlace;

std::string WrittenPath(const std::string& path) { return path; }

bool ReplaceProfileText(const std::string& path, const std::string& text) {
  const size_t slash = path.find_last_of("/\\");
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string prefix = "." + base + ".";
  for (const std::string& stale : FilesMatching(directory, prefix + "??????")) {
    DeleteOneFile(directory + "/" + stale);
  }
  // A name nobody holds: WriteNewFile refuses one that is taken.
  std::string temporary;
  bool written = false;
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100 && !written; ++attempt) {
    temporary = directory + "/" + prefix + UniqueLetters(ClockReading() * 7919u + ++counter);
    written = WriteNewFile(temporary, text);
    if (!written && errno != EEXIST) return false;
  }
  if (!written) return false;
  if (ProfileRename(temporary.c_str(), path.c_str()) != 0) {
    const int why = errno;
    DeleteOneFile(temporary);
    errno = why;
    return false;
  }
  return true;
}

std::string ProfilePath(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  if (IsAbsolutePath(name)) return name;
  return ProgramDataFolder() + "/" + name;
}
