// The system directory is the program's folder of the roaming application
// data; the start picture is looked for there, beside the program itself
// (where an installer puts both) and in the system's own folder (System32,
// where a screen saver installed by hand goes). The program joins its paths
// with '/', which Windows takes as well; people read them with backslashes.
#include "platform/services/services.h"
#include "platform/services/windows/app_data.h"
#include "platform/services/xdg_paths.h"
#include "platform/native/win32/files.h"

std::string GetSystemDirectory() {
  const std::string directory = ProgramDataFolder();
  if (!directory.empty()) MakeDirectories(directory);
  return directory;
}

std::vector<std::string> StartPictureDirectories() {
  std::vector<std::string> directories;
  for (const std::string& folder : {GetSystemDirectory(), ProgramFolder(), SystemFolder()}) {
    if (!folder.empty()) directories.push_back(folder);
  }
  return directories;
}

std::string ShownPath(const std::string& path) {
  std::string shown = path;
  for (char& c : shown) {
    if (c == '/') c = '\\';
  }
  return shown;
}
