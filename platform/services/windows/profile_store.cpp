// The profiles are kept in the program's folder of the roaming application
// data. The Windows steps of putting a new text in an old one's place
// (profile_replace.cpp takes them in order): the temporary file beside the
// old one is held open from its making until it has been moved over the
// old one with MoveFileExW, replacing it and writing through to the disk.
// A save that died leaves its temporary file behind, held by nobody; the
// next save removes it.
#include "platform/services/profile_store.h"

#include <io.h>

#include <cerrno>
#include <cstdio>

#include "platform/services/profile_seam.h"
#include "platform/services/profile_steps.h"
#include "platform/services/services.h"
#include "platform/services/temporary_file.h"
#include "platform/services/windows/app_data.h"
#include "platform/native/win32/files.h"

namespace {

int MoveIntoPlace(const char* from, const char* to) { return MoveReplacing(from, to) ? 0 : -1; }

}  // namespace

int (*ProfileRename)(const char* from, const char* to) = MoveIntoPlace;

std::string WrittenPath(const std::string& path) { return path; }

bool WriteWhole(int fd, const std::string& text) {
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

// New files get the default rights of the folder; only the flush is left.
bool SettleTemporary(int fd, const std::string&) { return FinishTemporary(fd); }

void RemoveTemporary(const std::string& temporary) { DeleteOneFile(temporary); }

bool CloseTemporary(int fd) { return _close(fd) == 0; }

// MoveFileExW writes the move through to the disk itself.
void SettleFolder(const std::string&) {}

std::string ProfilePath(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  if (IsAbsolutePath(name)) return name;
  return ProgramDataFolder() + "/" + name;
}
