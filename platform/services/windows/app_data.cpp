/*
 * Builds the program's data folder path and classifies paths by their leading characters alone.
 */
#include "platform/services/windows/app_data.h"

#include "platform/native/win32/files.h"

std::string ProgramDataFolder() {
  const std::string roaming = RoamingAppDataFolder();
  return roaming.empty() ? std::string() : roaming + "/Quillfathom";
}

bool IsAbsolutePath(const std::string& path) {
  if (path.empty()) return false;
  if (path[0] == '/' || path[0] == '\\') return true;
  // "C:name" counts as relative, since it depends on that drive's current directory.
  return path.size() >= 3 && path[1] == ':' && (path[2] == '/' || path[2] == '\\');
}
