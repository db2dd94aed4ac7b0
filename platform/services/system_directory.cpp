// Replaced on Windows by windows/system_directory.cpp.
// The system directory and the folders the start picture is looked for in:
// the data home's quillfathom/, quillfathom/ under each XDG data dir, then
// share/quillfathom/ beside the program's bin/; paths shown as they are.
#include <filesystem>
#include <system_error>

#include "platform/services/services.h"
#include "platform/services/xdg_paths.h"

std::string GetSystemDirectory() {
  const std::string directory = DataHome() + "/quillfathom";
  MakeDirectories(directory);
  return directory;
}

std::vector<std::string> StartPictureDirectories() {
  std::vector<std::string> directories{GetSystemDirectory()};
  for (const std::string& dir : DataDirs()) directories.push_back(dir + "/quillfathom");
  // Where an install under any prefix put it, beside bin/: found without
  // XDG_DATA_DIRS naming that prefix (a host rarely has it).
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && program.is_absolute()) {
    directories.push_back(
        (program.parent_path().parent_path() / "share" / "quillfathom").lexically_normal().string());
  }
  return directories;
}

std::string ShownPath(const std::string& path) { return path; }
