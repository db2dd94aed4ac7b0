// The system directory and the folders the start picture is looked for in:
// the data home's quillfathom/, then quillfathom/ under each XDG data dir.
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
  return directories;
}
