// The graphics device: a raster device of our own under the old drawing
// calls. Memory canvases hold 8-bit palette indices; the screen is an RGB
// image that shows canvases through the palette selected into its context.
//
// Every call takes unchecked handles: a null or stale handle, or one whose
// object is of no use for the call, makes it do nothing (and return a null
// handle, 0 or CLR_INVALID) rather than crash.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/device/screen_changes.h"
#include "platform/win_types.h"

// ---- palettes ----
constexpr BYTE PC_RESERVED = 0x01;

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};

struct LOGPALETTE256 {
  WORD palVersion;
  WORD palNumEntries;  // 1 ... 256
  PALETTEENTRY palPalEntry[256];
};

HPALETTE CreatePalette(const LOGPALETTE256& description);
// Returns the palette selected before; `forceBackground` is accepted and has
// no effect (there is one application on our screen).
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Number of entries mapped (the entry count of the selected palette).
UINT RealizePalette(HDC dc);
// A palette-index colour reference gives its index back when it is in range;
// an RGB colour gives the nearest entry (squared distance, lowest index on a
// tie). CLR_INVALID for a null palette.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour);
// Copies up to `count` entries from `start`; returns how many were copied.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* out);

// ---- device contexts and bitmaps ----
// The screen's drawing context (hwnd must be null). It stays valid for the
// whole run; ReleaseDC of it is required, and harmless, after each use.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
// A memory canvas compatible with `reference`. It starts with a 1x1 stock
// bitmap selected, which SelectObject gives back when a bitmap goes in.
HDC CreateCompatibleDC(HDC reference);
BOOL DeleteDC(HDC dc);
// An 8-bit index bitmap of width x height, all index 0.
HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height);

// A bitmap sits in one memory context at a time (the stock one excepted);
// DeleteObject refuses a bitmap that is still selected. A deleted palette
// or brush that a context still holds counts as none: colours then resolve
// through the default palette, and Rectangle paints no inside. Stock
// objects are never deleted (DeleteObject accepts and ignores them).
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
BOOL DeleteObject(HBITMAP bitmap);
BOOL DeleteObject(HBRUSH brush);
BOOL DeleteObject(HPALETTE palette);

// ---- device-independent bitmaps ----
constexpr DWORD CBM_INIT = 4;
constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
  DWORD biSize;
  int32_t biWidth;
  int32_t biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

// A device bitmap from a DIB in memory. The caller says how many bytes are
// readable from `header` (the info header plus colour table) and from
// `bits`; a picture that does not fit in them, or a format that is not
// supported, gives a null handle and nothing is read past either end.
// The bitmap keeps the DIB's RGB colours.
// Accepted: biSize 40, one plane, 1, 4 or 8 bits per pixel with a colour
// table of RGBQUAD (at most 256 entries; a pixel beyond the table is black),
// or 24 and 32 bits per pixel; uncompressed, bottom-up or top-down (negative
// height), at most 16384 pixels a side. The colour table follows the header
// in the same block, so `info` is either null or `header` itself.
HBITMAP CreateDIBitmap(HDC dc, const BYTE* header, size_t headerBytes, DWORD init,
                       const BYTE* bits, size_t bitsBytes, const BYTE* info, UINT usage);

// ---- pixels and block transfers ----
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// A palette-index reference writes that index (an index past the selected
// palette's last entry writes the last entry); an RGB colour the nearest
// entry of the selected palette. The screen and device bitmaps keep RGB
// colours exactly. Returns what GetPixel reads there afterwards, or
// CLR_INVALID outside the surface.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
// Column x, rows y ... y + count - 1, takes indices[0 ... count - 1], each as
// SetPixel with its PALETTEINDEX would write it (clipped to the surface):
// a canvas column in one call instead of one call per pixel.
void SetPixelColumn(HDC dc, int x, int y, const BYTE* indices, int count);
// On a canvas: the palette-index reference of the index stored there, so
// that GetNearestPaletteIndex gives that same index back. On the screen: RGB.
COLORREF GetPixel(HDC dc, int x, int y);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
            DWORD rop);
// Nearest-neighbour: destination pixel (dx, dy) takes source pixel
// (sx + dx * sw / width, sy + dy * sh / height), clipped to both surfaces.
// Index to index copies the bytes; a device bitmap's colours go to the
// nearest entries of the destination's palette; indices onto the screen
// show the colours of the palette selected into the screen's context.
// Only SRCCOPY and positive sizes are accepted (FALSE otherwise). A source
// context that holds no bitmap but its 1x1 placeholder copies nothing.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sw, int sh, DWORD rop);
// The clipping rectangle of a context, for the blits into it (one monitor's
// part of the screen): IntersectClipRect narrows it to left ... right - 1,
// top ... bottom - 1; SelectClipRgn with the null region lifts it. They
// return the region's kind (ERROR for a bad context).
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int SelectClipRgn(HDC dc, HRGN region);

// ---- brushes, pens, shapes ----
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
// A new context starts with the stock white brush, as on the desktop.
HBRUSH CreateSolidBrush(COLORREF colour);
HBRUSH GetStockObject(int which);
// Columns left ... right-1, rows top ... bottom-1: inside with the selected
// brush, a one-pixel outline in the selected pen (black by default).
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
void SetRect(RECT* rect, int left, int top, int right, int bottom);

// ---- text ----
// White text on opaque black cells in the default font, by default; (x, y)
// is the top-left corner of the first cell. `text` is code page 1252.
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF SetTextColor(HDC dc, COLORREF colour);
BOOL TextOut(HDC dc, int x, int y, const char* text, int length);

// The fonts a context can draw with: the system font (cells 16 pixels high)
// and a smaller one for dialog controls (13 at 96 dots per inch). Returns
// the font selected before.
enum class FontKind { System, Dialog };
FontKind SelectFont(HDC dc, FontKind font);
// The dots per inch of the monitor the dialogs show on, 96 until a backend
// says otherwise: the dialog font's cells grow with it, and the dialog
// units with them (the system font, the saver's own text, keeps its size).
void SetDialogDotsPerInch(int dpi);
int DialogDotsPerInch();

struct SIZE {
  int32_t cx;
  int32_t cy;
};
// The size of the cells TextOut would fill for `text` in the context's font.
BOOL GetTextExtentPoint(HDC dc, const char* text, int length, SIZE* size);

// ---- the screen as the display backends and tests see it ----
// Makes (or remakes) the RGB screen; its pixels are 0x00RRGGBB, row major.
void SetScreenSize(int width, int height);
int ScreenPixelWidth();
int ScreenPixelHeight();
const uint32_t* ScreenPixels();
// The screen as shown (ShownScreenPixels during a fade), the part inside
// `area`, into out[0 ...] with rows `pitch` pixels apart: out is the area's
// top-left pixel. What a stretch drew since the screen image was last read
// is widened straight into `out`, so a backend's present writes each pixel
// of a step once. With `memory` (buffer_memory.h), kept with a buffer that
// holds what the last call drew, the pixels a stretch leaves as they were
// are not written again.
struct ScreenBufferMemory;
void DrawScreenArea(const ScreenArea& area, uint32_t* out, size_t pitch,
                    ScreenBufferMemory* memory = nullptr);
// Bumped by every drawing onto the screen, so a backend knows when to present.
uint64_t ScreenGeneration();
// Bumped by every stretch onto the screen that drew nothing, the screen
// showing just that already: a frame all the same, for a backend that keeps
// to one frame per refresh.
uint64_t ScreenRepeats();
// The parts of the screen drawn on since the last call (all of it after
// SetScreenSize), and from now on none. Only the one backend that shows the
// whole screen takes them; others go by the generation.
ScreenChanges TakeScreenChanges();
