// Temporary files on Windows. A temporary file is held open, refusing
// other writers, from its making until it has been renamed into place or
// removed (both allowed while it is open), so one that can be opened alone
// was left by a writer that died.
#include "platform/services/temporary_file.h"

#include <io.h>

#include <cerrno>

#include "platform/services/services.h"
#include "platform/services/temporary_names.h"
#include "platform/native/win32/files.h"

namespace {

std::string UniqueLetters(unsigned number) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string letters;
  for (size_t i = 0; i < kUniqueLetters; ++i, number /= 36) letters += kLetters[number % 36];
  return letters;
}

// Removes the files of `directory` matching `pattern` that `ours` accepts
// and nobody holds open; a picture's only when it begins as one.
template <class Name>
void RemoveUnheld(const std::string& directory, const std::string& pattern, Name ours,
                  bool picture) {
  for (const std::string& name : FilesMatching(directory, pattern)) {
    if (!ours(name)) continue;
    RemoveIfUnheld(directory + "/" + name, [picture](const std::string& head) {
      return !picture ||
             BeginsAsPicture(reinterpret_cast<const unsigned char*>(head.data()), head.size());
    });
  }
}

}  // namespace

void RemoveStaleTemporaries(const std::string& directory, const std::string& prefix) {
  RemoveUnheld(
      directory, prefix + "??????",
      [&](const std::string& name) { return IsTemporaryOf(name, prefix); }, false);
}

void RemoveStalePictureTemporaries(const std::string& directory) {
  RemoveUnheld(directory, ".*.png.??????", IsPictureTemporary, true);
}

int LockedTemporary(const std::string& prefix, std::string& temporary) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = prefix + UniqueLetters(ClockReading() * 7919u + ++counter * 104729u);
    const int fd = CreateHeldFile(temporary);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// New files get the default rights of the folder; only the flush is left.
bool FinishTemporary(int fd) { return _commit(fd) == 0; }

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  // "/", "C:/" and "C:" stay whole: the top of a drive.
  if (slash == 0 || (slash == 2 && path[1] == ':')) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
  return path.substr(path.find_last_of("/\\") + 1);
}

std::string ReplaceableProblem(const std::string& path) {
  switch (KindAt(path)) {
    case FileKind::None:
    case FileKind::Ordinary: return {};
    case FileKind::Folder: return "a folder";
    case FileKind::Link: return "a symbolic link";
    case FileKind::Device: return "a device";
  }
  return "not an ordinary file";
}

bool RenameOverOrdinaryFile(const std::string& temporary, const std::string& path) {
  if (MoveNotReplacing(temporary, path)) return true;
  if (errno != EEXIST) return false;
  // Something is there: replaced only while it is an ordinary file.
  if (KindAt(path) != FileKind::Ordinary) {
    errno = EEXIST;
    return false;
  }
  return MoveReplacing(temporary, path);
}
