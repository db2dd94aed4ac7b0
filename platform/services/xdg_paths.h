// The base directories of the XDG convention, as the services use them.
#pragma once

#include <string>
#include <vector>

// $XDG_CONFIG_HOME, else ~/.config (a relative value is ignored, as the
// convention asks).
std::string ConfigHome();
// $XDG_DATA_HOME, else ~/.local/share.
std::string DataHome();
// $XDG_DATA_DIRS, else /usr/local/share:/usr/share; relative entries dropped.
std::vector<std::string> DataDirs();
// $XDG_RUNTIME_DIR if set and absolute, else empty.
std::string RuntimeDir();
// Makes `path` and any missing parents. False when it is not a directory
// afterwards, with errno saying why.
bool MakeDirectories(const std::string& path);
