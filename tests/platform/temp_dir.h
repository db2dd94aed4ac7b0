// A scratch directory made at run time and removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quill-platform-XXXXXX").string();
    // mkdtemp fills in the six X's in place, hence the writable string. On failure Path stays
    // empty.
    if (mkdtemp(pattern.data())) Path = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    // Owner rights come back first, since a directory without them cannot be emptied. The
    // error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(Path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(Path, ignored);
  }
  std::string File(const std::string& name) const { return Path + "/" + name; }

  std::string Path;
};

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
