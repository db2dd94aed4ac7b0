// DIB files and scratch environments for the shell tests.
#include "tests/shell/shell_scratch.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "shell/program_options.h"

#include "platform/services/services.h"

// Builds BMP files byte by byte in memory, writes byte buffers to disk, and redirects the
// process's working directory and XDG variables into a temporary tree. The integer writers store
// little-endian values by index and never grow the buffer, so it must already reach past the
// field. A ScratchEnvironment has to exist before files are placed in its directories.
void PutU16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<BYTE>(v);
  b[at + 1] = static_cast<BYTE>(v >> 8);
}

void PutU32(Bytes& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<BYTE>(v >> (8 * i));
}

Bytes MakeBmp(int width, int height, uint32_t (*colour)(int x, int y), size_t total) {
  // Rows are padded to a multiple of four bytes: width 5 gives 15 + 3 = 18, masked down to 16.
  const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  Bytes b(54 + stride * static_cast<size_t>(height), 0);
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 2, static_cast<uint32_t>(b.size()));
  PutU32(b, 10, 54);
  PutU32(b, 14, 40);
  PutU32(b, 18, static_cast<uint32_t>(width));
  PutU32(b, 22, static_cast<uint32_t>(height));
  PutU16(b, 26, 1);
  PutU16(b, 28, 24);
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom-up, so y = 0 lands in the last stored row.
    BYTE* row = &b[54 + stride * static_cast<size_t>(height - 1 - y)];
    for (int x = 0; x < width; ++x) {
      const uint32_t c = colour(x, y);
      row[3 * x] = static_cast<BYTE>(c);            // blue
      row[3 * x + 1] = static_cast<BYTE>(c >> 8);   // green
      row[3 * x + 2] = static_cast<BYTE>(c >> 16);  // red
    }
  }
  // Resizing comes after the header is filled, so its size field still gives the full picture's
  // length.
  if (total) b.resize(total, 0);
  return b;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so one check covers both.
  if (!out) throw std::runtime_error("cannot write " + path);
}

ScratchEnvironment::ScratchEnvironment() {
  // Must be read before the directory changes below, since the destructor returns to it.
  previousDirectory_ = std::filesystem::current_path().string();
  std::filesystem::create_directories(root_ + "/work");
  std::filesystem::create_directories(root_ + "/config");
  std::filesystem::create_directories(root_ + "/runtime");
  std::filesystem::create_directories(SystemDirectory());
  std::filesystem::create_directories(InstalledDataDirectory());
  std::filesystem::current_path(root_ + "/work");
  setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
  setenv("XDG_DATA_DIRS", (root_ + "/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root_ + "/runtime").c_str(), 1);
}

ScratchEnvironment::~ScratchEnvironment() {
  // The error_code overload keeps a failed return from throwing out of the destructor. The body
  // runs before folder_ is destroyed, so the process leaves the tree first.
  std::error_code ignored;
  std::filesystem::current_path(previousDirectory_, ignored);
}

void ScratchEnvironment::SetSide(const char* value) const {
  WritePrivateProfileString("Options", "Side", value, "QuilFath.ini");
}

RunSettings StoredSettings() { return SettingsForRun(ProgramOptions{}); }
