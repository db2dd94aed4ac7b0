// The program's words for what went wrong with a file.
#include "platform/services/temporary_file.h"

#include <cerrno>
#include <cstring>

std::string FileErrorText(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    // A used-up quota reads as a full disk; systems without this code skip the case.
    case EDQUOT:
#endif
      return "the disk is full";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "the file system is read-only";
    // Worded for creating a file, where the name itself may be missing and only its folder can be
    // at fault.
    case ENOENT: return "no such folder";
    case ENOTDIR: return "a part of the path is not a folder";
    case ENAMETOOLONG: return "the name is too long";
    case EMFILE:
    case ENFILE: return "too many open files";
    case ENOMEM: return "not enough memory";
    case EIO: return "an input/output error of the disk";
    case EFBIG: return "the file would be too large";
    case EEXIST: return "something else took its name meanwhile";
    // Copied into the returned string at once, as a later strerror call may overwrite its buffer.
    default: return std::strerror(error);
  }
}
