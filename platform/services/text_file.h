// Buffered text-file writing in the desktop's manner: a failed create,
// write or close does not stop the caller but leaves an error number in the
// file's I/O result, which the caller tests after each line; until it has
// been read, further writes do nothing, so the rest of a failed line is
// dropped. The operating system is reached through one table of calls that
// a test can replace to make any call fail.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The numbers an I/O result can hold.
constexpr int kIoPathNotFound = 3;      // missing directory
constexpr int kIoTooManyOpenFiles = 4;
constexpr int kIoAccessDenied = 5;      // and any other failed create
constexpr int kIoDiskWriteError = 101;  // failed or short write or close: full disk
constexpr int kIoFileNotOpen = 103;

// The error number of a create that failed with `errnoValue`.
int CreateErrorNumber(int errnoValue);

// The operating-system calls of the writer (POSIX open, write, close).
struct TextFileCalls {
  int (*Open)(const char* path, int flags, mode_t mode);
  ssize_t (*Write)(int descriptor, const void* data, size_t count);
  int (*Close)(int descriptor);
};
// The real calls.
TextFileCalls PosixTextFileCalls();
// From now on every TextFile uses `calls`; returns the ones used before.
TextFileCalls SetTextFileCalls(const TextFileCalls& calls);

// A small buffer: the file reaches the disk a few lines at a time, so after
// a failure the lines before it are there.
constexpr size_t kTextFileBufferSize = 128;

class TextFile {
 public:
  explicit TextFile(size_t bufferSize = kTextFileBufferSize);
  ~TextFile();  // releases a descriptor still open, without writing
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Creates `path` with ordinary permissions, or empties an existing file
  // of that name, for writing. Anything at the name but an ordinary file (a
  // link, a FIFO, a device, a directory) is access denied.
  void Rewrite(const std::string& path);
  // Into the buffer; the buffer goes to the file whenever it is full.
  void Write(std::string_view text);
  // `text`, then carriage return and line feed.
  void WriteLine(std::string_view text);
  // Writes out the buffer and closes the file.
  void Close();
  // The number of the first failure since the last call (0: none), and
  // clears it.
  int IOResult();

 private:
  void Flush();
  void Fail(int number);

  TextFileCalls calls_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  int descriptor_ = -1;
  int result_ = 0;
};
