// The profiles are kept in the program's folder of the roaming application
// data. A new text goes into a temporary file beside the old one, held
// open from its making until it has been moved over the old one with
// MoveFileExW, replacing it and writing through to the disk. A save that
// died leaves its temporary file behind, held by nobody; the next save
// removes it.
#include "platform/services/profile_store.h"

#include <io.h>

#include <cerrno>
#include <cstdio>

#include "platform/services/profile_seam.h"
#include "platform/services/services.h"
#include "platform/services/temporary_file.h"
#include "platform/services/windows/app_data.h"
#include "platform/native/win32/files.h"

namespace {

int MoveIntoPlace(const char* from, const char* to) { return MoveReplacing(from, to) ? 0 : -1; }

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const int n = _write(fd, text.data() + done, static_cast<unsigned>(text.size() - done));
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int (*ProfileRename)(const char* from, const char* to) = MoveIntoPlace;

std::string WrittenPath(const std::string& path) { return path; }

bool ReplaceProfileText(const std::string& path, const std::string& text) {
  const size_t slash = path.find_last_of("/\\");
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string prefix = "." + base + ".";
  RemoveStaleTemporaries(directory, prefix);
  std::string temporary;
  const int fd = LockedTemporary(directory + "/" + prefix, temporary);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, text) && FinishTemporary(fd) &&
                  ProfileRename(temporary.c_str(), path.c_str()) == 0;
  const int why = errno;
  if (!ok) DeleteOneFile(temporary);
  _close(fd);
  if (!ok) {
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
