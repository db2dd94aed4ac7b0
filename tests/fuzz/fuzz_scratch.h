// A file of the fuzz input's bytes in a private folder, for the readers that
// only take a path. The folder goes when the fuzzer ends. It lies in memory
// where /dev/shm is, since the profile writer syncs every file it writes.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

class FuzzScratchFile {
 public:
  explicit FuzzScratchFile(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    if (access("/dev/shm", W_OK) == 0) tmp = "/dev/shm";
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quill-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    directory_ = pattern;
    path_ = directory_ + "/" + name;
  }
  ~FuzzScratchFile() {
    unlink(path_.c_str());
    rmdir(directory_.c_str());
  }

  const std::string& Path() const { return path_; }

  // The file holds exactly `size` bytes of `data` afterwards.
  void Write(const uint8_t* data, size_t size) const {
    FILE* file = std::fopen(path_.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
  }

 private:
  std::string directory_;
  std::string path_;
};
