// The steps of a profile's replacement whose form differs between the
// systems: each system's profile_store.cpp gives them, and
// profile_replace.cpp takes them in their one order. Each is false with
// errno set when it fails.
#pragma once

#include <string>

// Writes all of `text` at `fd`.
bool WriteWhole(int fd, const std::string& text);
// Gives the temporary file at `fd` the rights the profile at `path` has
// (or a new file's) and puts it on the disk.
bool SettleTemporary(int fd, const std::string& path);
// Removes the temporary file of a replacement that failed.
void RemoveTemporary(const std::string& temporary);
// Closes the temporary file; its lock goes with it.
bool CloseTemporary(int fd);
// Puts the rename into `directory` on the disk, where the rename alone
// does not.
void SettleFolder(const std::string& directory);
