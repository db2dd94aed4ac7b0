// What the shell tests share: DIB files made on the spot, and a scratch
// environment (working directory, configuration, data and runtime homes)
// so that the saver window finds exactly the files a test puts there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_types.h"
#include "shell/run_settings.h"
#include "tests/support/temp_folder.h"

using Bytes = std::vector<BYTE>;

void PutU16(Bytes& b, size_t at, uint16_t v);
void PutU32(Bytes& b, size_t at, uint32_t v);

// A 24-bit bottom-up DIB file of width x height; pixel (x, y) takes
// colour(x, y) (0x00RRGGBB). `total` pads or cuts the file when non-zero.
Bytes MakeBmp(int width, int height, uint32_t (*colour)(int x, int y), size_t total = 0);

void WriteBytes(const std::string& path, const Bytes& bytes);

// A run's settings as a start without options makes them: from the
// settings file as it stands now.
RunSettings StoredSettings();

// A fresh temporary directory made the working directory, with the XDG
// homes inside it; everything goes when the object does.
class ScratchEnvironment {
 public:
  ScratchEnvironment();
  ~ScratchEnvironment();
  ScratchEnvironment(const ScratchEnvironment&) = delete;
  ScratchEnvironment& operator=(const ScratchEnvironment&) = delete;

  const std::string& Root() const { return root_; }
  // Where the system directory and the installed data live.
  std::string SystemDirectory() const { return root_ + "/data/quillfathom"; }
  std::string InstalledDataDirectory() const { return root_ + "/share/quillfathom"; }
  // Writes the side setting as the Size dialog would (null: no key).
  void SetSide(const char* value) const;

 private:
  TempFolder folder_{"quill-shell"};
  std::string root_ = folder_.Path();
  std::string previousDirectory_;
};
