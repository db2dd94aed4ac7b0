// How the files that both systems share open their files: the flags, and
// the one check whose form differs between POSIX and Windows. Each system
// gives its own (open_modes.cpp, windows/open_modes.cpp), so that no shared
// file names a flag its system lacks.
#pragma once

// A file to read: read-only, never waiting for a writer (a FIFO would hold
// the open for good), not inherited by child processes.
extern const int kOpenToRead;
// A file to write whole: made or emptied, write-only, never through a link
// at the name (a dangling one would plant the file wherever it points),
// never waiting, not inherited.
extern const int kOpenToWrite;

// Whether `path` itself is a symbolic link, as the refusal of a link at
// the name shows it.
bool IsLinkAtName(const char* path);
