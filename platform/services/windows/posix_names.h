// The few POSIX names the Windows C runtime lacks, given the meaning they
// have there, for the files the two systems share. Included ahead of every
// file of the services on Windows (see the room's build).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

// A descriptor that no child process inherits.
#ifndef O_CLOEXEC
#define O_CLOEXEC _O_NOINHERIT
#endif
// Neither links at the name nor FIFOs are met on Windows' own file systems.
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef S_ISLNK
#define S_ISLNK(mode) 0
#define lstat stat
#endif
