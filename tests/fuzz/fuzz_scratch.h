// A file of the fuzz input's bytes in a private folder, for the readers that
// only take a path. The folder goes when the fuzzer ends. It lies in memory
// where /dev/shm is, since the profile writer syncs every file it writes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"

class FuzzScratchFile {
 public:
  explicit FuzzScratchFile(const char* name) : path_(directory_.File(name)) {}

  const std::string& Path() const { return path_; }

  // The file holds exactly `size` bytes of `data` afterwards.
  void Write(const uint8_t* data, size_t size) const {
    FILE* file = std::fopen(path_.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) std::abort();
  }

 private:
  TempFolder directory_{"quill-fuzz", access("/dev/shm", W_OK) == 0
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path()};
  std::string path_;
};
