// The start picture loader: a device-independent bitmap file read into one
// movable block in pieces, then made into a device bitmap for the screen.
#pragma once

#include "platform/services/file_io.h"
#include "platform/device/gdi.h"

// The shape of the platform's read call, so a test can hand in its own.
using ReadOperation = UINT (*)(HFILE file, void* destination, UINT count);

// The largest single read: no piece crosses a 64 KB boundary of the block.
constexpr DWORD kReadPieceBytes = 0x8000;

// The bitmap in the file at `path`, or null for a file that cannot be
// opened, is no "BM" file with a 40-byte information header, or holds no
// picture the device accepts. File and block are released on every path.
HBITMAP LoadStartBitmap(const char* path);

// Reads `size` bytes from `file` into `block` in pieces of at most
// kReadPieceBytes; true when every piece arrived whole.
bool ReadInPieces(ReadOperation read, HFILE file, BYTE* block, DWORD size);

// The file's length; the file position is left where it was.
LONG FileLength(HFILE file);
