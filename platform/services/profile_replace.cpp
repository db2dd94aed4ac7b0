// A profile's new text takes the old one's place: written into a locked
// temporary file beside it, settled on the disk, and moved over the old
// one, so that a crash or a failure at any step leaves either the old text
// or the new one, never a mixture. The steps whose form differs between
// the systems are in each system's profile_store.cpp (profile_steps.h).
#include <cerrno>
#include <string>

#include "platform/services/profile_seam.h"
#include "platform/services/profile_steps.h"
#include "platform/services/profile_store.h"
#include "platform/services/temporary_file.h"

bool ReplaceProfileText(const std::string& path, const std::string& text) {
  const std::string directory = DirectoryOf(path);
  std::string prefix = ".";
  prefix += FileNameOf(path);
  prefix += '.';
  RemoveStaleTemporaries(directory, prefix);

  std::string temporary;
  const int fd = LockedTemporary(directory + "/" + prefix, temporary);
  if (fd < 0) return false;
  int why = 0;
  auto step = [&why](bool ok) {
    if (!ok && why == 0) why = errno != 0 ? errno : EIO;
    return ok;
  };
  bool ok = step(WriteWhole(fd, text)) && step(SettleTemporary(fd, path)) &&
            step(ProfileRename(temporary.c_str(), path.c_str()) == 0);
  if (!ok) RemoveTemporary(temporary);
  // The lock goes with the close, after the rename: until then the file is
  // not stale.
  ok = step(CloseTemporary(fd)) && ok;
  if (ok) SettleFolder(directory);
  errno = why;
  return ok;
}
