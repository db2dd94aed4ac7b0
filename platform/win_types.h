// Plain types of the desktop platform the saver was written against: integer
// widths, colour references, rectangles, points and typed handles.
#pragma once

#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using BOOL = int;
using UINT = uint16_t;
using WPARAM = uint16_t;
using LPARAM = int32_t;
using LRESULT = int32_t;
using COLORREF = uint32_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
// A colour reference naming entry `index` of the selected palette.
constexpr COLORREF PALETTEINDEX(WORD index) { return 0x01000000u | index; }
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>(c >> 16); }

struct RECT {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
};

struct POINT {
  int16_t x;
  int16_t y;
};

// The left and top edges belong to a rectangle, the right and bottom not.
constexpr bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A handle is a typed slot number with a generation, so that a handle of the
// wrong kind does not compile and a stale one is recognised and ignored.
// The value 0 is the null handle.
template <class Tag>
struct Handle {
  uint32_t value = 0;
  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(Handle a, Handle b) { return a.value == b.value; }
};

struct DeviceContextTag;
struct BitmapTag;
struct PaletteTag;
struct BrushTag;
struct WindowTag;
struct CursorTag;
struct RegionTag;
using HDC = Handle<DeviceContextTag>;
using HBITMAP = Handle<BitmapTag>;
using HPALETTE = Handle<PaletteTag>;
using HBRUSH = Handle<BrushTag>;
using HWND = Handle<WindowTag>;
using HCURSOR = Handle<CursorTag>;
using HRGN = Handle<RegionTag>;  // no region is ever made: only the null one is passed
