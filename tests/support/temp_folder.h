// A folder of its own for one test, made with mkdtemp and removed with all
// it holds when the object goes: only ever the folder made here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class TempFolder {
 public:
  // Makes PARENT/PREFIX-XXXXXX; throws std::system_error when it cannot.
  explicit TempFolder(std::string_view prefix,
                      const std::filesystem::path& parent = std::filesystem::temp_directory_path());
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Leaves the folder in place, for a person to look into after a failure;
  // whoever keeps it removes it.
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};
