// The picture's temporary file and its way into place.
#include "shell/picture_file.h"

#include <unistd.h>

#include <cerrno>

#include "platform/services/temporary_file.h"

// Keeps a half-written picture from ever standing under the final name. Open locks a temporary
// file in the picture's folder, and Keep, which needs Open's descriptor and name, renames it into
// place. The destructor removes a temporary that was not kept.
PictureFile::~PictureFile() {
  if (fd_ < 0) return;
  if (!kept_) ::unlink(temporary_.c_str());
  ::close(fd_);
}

bool PictureFile::Open(std::string& message) {
  if (const std::string problem = ReplaceableProblem(path_); !problem.empty()) {
    message = "cannot write the picture " + path_ + ": it is " + problem +
              ", not an ordinary file, and is left as it is";
    return false;
  }
  const size_t slash = path_.rfind('/');
  // For "pics/a.png" the prefix becomes ".a.png.", and the folder is put in front below.
  std::string prefix = ".";
  prefix.append(path_, slash == std::string::npos ? 0 : slash + 1).append(".");
  const std::string folder = DirectoryOf(path_);
  RemoveStalePictureTemporaries(folder);
  fd_ = LockedTemporary(folder + "/" + prefix, temporary_);
  if (fd_ < 0) return Failed(errno, message);
  return true;
}

bool PictureFile::Keep(std::string& message) {
  if (!FinishTemporary(fd_)) return Failed(errno, message);
  if (!RenameOverOrdinaryFile(temporary_, path_)) return Failed(errno, message);
  // Set only after the rename, so either failure above leaves the removal to the destructor.
  kept_ = true;
  return true;
}

bool PictureFile::Failed(int error, std::string& message) const {
  message = "cannot write the picture " + path_ + ": " + FileErrorText(error);
  return false;
}
