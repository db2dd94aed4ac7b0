// Reads Start.bmp. Only the file type and the information header's size are
// judged here; the rest of the picture is the device's to accept or refuse,
// and it is told exactly how many bytes were read, so that neither this code
// nor the device ever looks past them.
#include "shell/start_bitmap.h"

namespace {

constexpr UINT kFileHeaderBytes = 14;
constexpr WORD kBitmapFileType = 0x4D42;  // "BM"
constexpr DWORD kInfoHeaderBytes = 40;

WORD ReadWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD ReadDword(const BYTE* p) {
  return DWORD{p[0]} | (DWORD{p[1]} << 8) | (DWORD{p[2]} << 16) | (DWORD{p[3]} << 24);
}

// The device bitmap from the block holding everything after the file header.
HBITMAP MakeBitmap(const BYTE* block, DWORD size, DWORD bitsOffset) {
  // The bits start (bitsOffset - 14) bytes into the block; an offset outside
  // the block names no bits at all, and the device refuses the picture.
  const BYTE* bits = nullptr;
  size_t bitsBytes = 0;
  if (bitsOffset >= kFileHeaderBytes && bitsOffset - kFileHeaderBytes <= size) {
    bits = block + (bitsOffset - kFileHeaderBytes);
    bitsBytes = size - (bitsOffset - kFileHeaderBytes);
  }
  const HDC screen = GetDC(HWND{});
  const HBITMAP bitmap =
      CreateDIBitmap(screen, block, size, CBM_INIT, bits, bitsBytes, block, DIB_RGB_COLORS);
  ReleaseDC(HWND{}, screen);
  return bitmap;
}

}  // namespace

bool ReadInPieces(ReadOperation read, HFILE file, BYTE* block, DWORD size) {
  DWORD done = 0;
  while (done < size) {
    const DWORD piece = size - done < kReadPieceBytes ? size - done : kReadPieceBytes;
    // A failed read answers (UINT)-1, which is never a whole piece either.
    if (read(file, block + done, static_cast<UINT>(piece)) != piece) return false;
    done += piece;
  }
  return true;
}

LONG FileLength(HFILE file) {
  const LONG here = _llseek(file, 0, FILE_CURRENT);
  const LONG length = _llseek(file, 0, FILE_END);
  _llseek(file, here, FILE_BEGIN);
  return length;
}

HBITMAP LoadStartBitmap(const char* path) {
  const HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR) return {};

  BYTE fileHeader[kFileHeaderBytes];
  if (_lread(file, fileHeader, kFileHeaderBytes) != kFileHeaderBytes ||
      ReadWord(fileHeader) != kBitmapFileType) {
    _lclose(file);
    return {};
  }
  const DWORD bitsOffset = ReadDword(fileHeader + 10);

  const LONG length = FileLength(file);
  if (length < static_cast<LONG>(kFileHeaderBytes)) {  // the seek failed
    _lclose(file);
    return {};
  }
  const DWORD size = static_cast<DWORD>(length) - kFileHeaderBytes;

  const HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!handle) {
    _lclose(file);
    return {};
  }
  auto* block = static_cast<BYTE*>(GlobalLock(handle));

  HBITMAP result{};
  // The header size is read only when the block holds four bytes for it.
  if (block && ReadInPieces(_lread, file, block, size) && size >= 4 &&
      ReadDword(block) == kInfoHeaderBytes) {
    result = MakeBitmap(block, size, bitsOffset);
  }

  GlobalUnlock(handle);
  GlobalFree(handle);
  _lclose(file);
  return result;
}
