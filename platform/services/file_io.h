// Small-file reading and movable memory blocks, under the desktop's names:
// the start picture loader reads its file with these in pieces into one
// block. Files are POSIX descriptors; blocks live in a table of their own so
// that a stale or foreign handle is recognised and ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win_types.h"

using HFILE = int;
using LONG = int32_t;
constexpr HFILE HFILE_ERROR = -1;

// _lopen modes: only reading is needed.
constexpr int OF_READ = 0;
// _llseek origins.
constexpr int FILE_BEGIN = 0;
constexpr int FILE_CURRENT = 1;
constexpr int FILE_END = 2;

// Opens `path` for reading (mode OF_READ); HFILE_ERROR when it cannot,
// with errno set. Only an ordinary file (or a link to one) is opened: the
// open never waits (a FIFO with no writer would hold it for good), and
// anything else is refused with errno kNotOrdinaryFile.
HFILE _lopen(const char* path, int mode);
// errno after _lopen met a FIFO, a device, a folder or a socket.
constexpr int kNotOrdinaryFile = 0x10000;
// What an errno of _lopen means, in words.
std::string OpenErrorText(int error);
// Reads up to `count` bytes; fewer only at the end of the file. Returns the
// count read, or (UINT)-1 when the read fails.
UINT _lread(HFILE file, void* buffer, UINT count);
// The new position from the start of the file, or -1 (also for a position
// that does not fit in 32 bits).
LONG _llseek(HFILE file, LONG offset, int origin);
// 0, or HFILE_ERROR for a file that was not open.
HFILE _lclose(HFILE file);

// ---- global memory blocks ----
struct GlobalTag;
using HGLOBAL = Handle<GlobalTag>;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;

// A block of `bytes` bytes (contents undefined unless GMEM_ZEROINIT); the
// null handle when the memory cannot be had. A block of 0 bytes is valid
// and locks to an address where nothing may be read.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The block's address while it is locked (locks nest); null for a stale handle.
void* GlobalLock(HGLOBAL block);
// True while the block is still locked afterwards.
BOOL GlobalUnlock(HGLOBAL block);
// Null on success, else the handle itself.
HGLOBAL GlobalFree(HGLOBAL block);

// ---- for tests ----
// What is open right now, so a test can show that every file was closed and
// every block unlocked and freed.
struct FileIoCounts {
  size_t openFiles = 0;
  size_t liveBlocks = 0;
  size_t lockedBlocks = 0;
};
FileIoCounts CountFileIo();
// Blocks larger than `bytes` cannot be had from now on (SIZE_MAX: no limit),
// so a test can meet the allocation failure without exhausting memory.
void SetGlobalAllocLimit(size_t bytes);
