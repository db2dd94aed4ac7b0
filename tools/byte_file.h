// Little-endian fields for the build-time tools' files, and writing one whole.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

inline void Put16(std::vector<unsigned char>& out, unsigned v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

inline void Put32(std::vector<unsigned char>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Writes `bytes` to `path`, or says why not (as `tool`) and leaves no file:
// status 0 or 1.
inline int WriteWholeFile(const char* tool, const char* path, const std::vector<unsigned char>& bytes) {
  FILE* out = std::fopen(path, "wb");
  if (!out) {
    std::fprintf(stderr, "%s: cannot create %s: %s\n", tool, path, std::strerror(errno));
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "%s: cannot write %s\n", tool, path);
    std::remove(path);
    return 1;
  }
  return 0;
}
