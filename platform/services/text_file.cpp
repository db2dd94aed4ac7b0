// The text-file writer over POSIX descriptors, and the errno-to-number rule
// of its I/O results.
#include "platform/services/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/services/open_modes.h"

namespace {

TextFileCalls& CurrentCalls() {
  static TextFileCalls calls = PosixTextFileCalls();
  return calls;
}

int PosixOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t PosixWrite(int descriptor, const void* data, size_t count) {
  return ::write(descriptor, data, count);
}
int PosixClose(int descriptor) { return ::close(descriptor); }

// Why the folder of `path` is missing for a file to be made in: the
// nearest folder above it that is there, if it cannot be written (a
// read-only file system, no permission), is what kept the folder from
// being made, and the create's failure is denied access, not a missing
// directory. ENOENT otherwise.
int MissingFolderReason(const std::string& path) {
  std::string folder = path;
  for (;;) {
    const size_t slash = folder.find_last_of('/');
    // Cut in place: assigning "." here makes g++ 12 warn of an overlap
    // (-Wrestrict) it imagines in the inlined copy.
    folder.resize(slash == std::string::npos ? 0 : slash == 0 ? 1 : slash);
    if (folder.empty()) folder.push_back('.');
    struct stat info;
    if (stat(folder.c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return ENOENT;
      return access(folder.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES) ? errno
                                                                                       : ENOENT;
    }
    if (folder == "/" || folder == ".") return ENOENT;
  }
}

}  // namespace

int CreateErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:  // links that go round in the directories of the path
      return kIoPathNotFound;
    case EMFILE:
    case ENFILE:
      return kIoTooManyOpenFiles;
    default:
      return kIoAccessDenied;
  }
}

TextFileCalls PosixTextFileCalls() { return {PosixOpen, PosixWrite, PosixClose}; }

TextFileCalls SetTextFileCalls(const TextFileCalls& calls) {
  const TextFileCalls previous = CurrentCalls();
  CurrentCalls() = calls;
  return previous;
}

TextFile::TextFile(size_t bufferSize)
    : calls_(CurrentCalls()), buffer_(bufferSize == 0 ? 1 : bufferSize) {}

TextFile::~TextFile() {
  if (descriptor_ >= 0) calls_.Close(descriptor_);
}

void TextFile::Fail(int number) {
  if (result_ == 0) result_ = number;
}

void TextFile::Rewrite(const std::string& path) {
  if (result_ != 0) return;
  if (descriptor_ >= 0) {
    calls_.Close(descriptor_);
    descriptor_ = -1;
  }
  used_ = 0;
  // Never through a link (a dangling one would plant the file wherever it
  // points) and never waiting (opening a FIFO for writing blocks until
  // someone reads it): only an ordinary file is written.
  const int descriptor = calls_.Open(path.c_str(), kOpenToWrite, 0666);
  if (descriptor < 0) {
    const int why = errno == ENOENT ? MissingFolderReason(path) : errno;
    // The refusal of a link at the name itself is access denied; a loop
    // further up the path is a path not found.
    const bool linkAtName = why == ELOOP && IsLinkAtName(path.c_str());
    Fail(linkAtName ? kIoAccessDenied : CreateErrorNumber(why));
    return;
  }
  struct stat info;
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    calls_.Close(descriptor);
    Fail(kIoAccessDenied);
    return;
  }
  descriptor_ = descriptor;
}

// A write that puts fewer bytes on the disk than it was given is the full
// disk, as is a failed one; the bytes it did put there stay. Asking again
// after a short write would only meet the same full disk, or the file size
// limit's signal instead of an error number.
void TextFile::Flush() {
  if (used_ > 0) {
    ssize_t written;
    do {
      written = calls_.Write(descriptor_, buffer_.data(), used_);
    } while (written < 0 && errno == EINTR);
    if (written < 0 || static_cast<size_t>(written) < used_) Fail(kIoDiskWriteError);
  }
  used_ = 0;
}

void TextFile::Write(std::string_view text) {
  if (result_ != 0) return;
  if (descriptor_ < 0) {
    Fail(kIoFileNotOpen);
    return;
  }
  while (!text.empty()) {
    const size_t room = buffer_.size() - used_;
    const size_t piece = text.size() < room ? text.size() : room;
    std::memcpy(buffer_.data() + used_, text.data(), piece);
    used_ += piece;
    text.remove_prefix(piece);
    if (used_ == buffer_.size()) {
      Flush();
      if (result_ != 0) return;
    }
  }
}

void TextFile::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextFile::Close() {
  if (descriptor_ < 0) {
    Fail(kIoFileNotOpen);
    return;
  }
  if (result_ == 0) Flush();
  const int closed = calls_.Close(descriptor_);
  descriptor_ = -1;
  used_ = 0;
  // Linux releases the descriptor even when close is interrupted.
  if (closed != 0 && errno != EINTR) Fail(kIoDiskWriteError);
}

int TextFile::IOResult() {
  const int result = result_;
  result_ = 0;
  return result;
}
