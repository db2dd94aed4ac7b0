// Files written whole through a temporary file beside them: the INI file
// and rendered pictures. A temporary file is ".NAME.XXXXXX" in the folder of
// NAME and stays locked (flock) from its making until it has been renamed
// into place or removed, so one that can be locked was left by a writer
// that died, and the next writer into that folder removes it.
#pragma once

#include <string>

// Removes the ordinary files of ours in `directory` named `prefix` and six
// more letters that nobody holds locked.
void RemoveStaleTemporaries(const std::string& directory, const std::string& prefix);

// Removes, in `directory`, what renders that died left: ".NAME.png." and
// six letters, ordinary files of ours, empty or a PNG begun, nobody holding
// them locked.
void RemoveStalePictureTemporaries(const std::string& directory);

// A new temporary file named `prefix` and six letters, made without
// following a link and locked; its descriptor, or -1 with errno set.
int LockedTemporary(const std::string& prefix, std::string& temporary);

// Gives the temporary file at `fd` the permissions any new file of this
// process would get and flushes it to the disk; false with errno set.
bool FinishTemporary(int fd);

// The folder of `path` ("." for a bare name, "/" at the top).
std::string DirectoryOf(const std::string& path);
// The name of `path` within its folder.
std::string FileNameOf(const std::string& path);

// Whether a picture may take the place of what is at `path`: nothing there
// or an ordinary file. Otherwise what is there, in words ("a symbolic
// link", "a FIFO", "a device", "a folder", ...).
std::string ReplaceableProblem(const std::string& path);

// Renames `temporary` to `path` only while `path` is still free or an
// ordinary file; false with errno set (EEXIST when something else took
// the name meanwhile).
bool RenameOverOrdinaryFile(const std::string& temporary, const std::string& path);

// What went wrong with a file, in the program's words: "the disk is full",
// "permission denied", ... (the system's text for anything rarer).
std::string FileErrorText(int error);
