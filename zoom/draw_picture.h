// A view drawn whole on a canvas: the picture of core/render_picture.h,
// counted on every processor, each pixel set to its palette index.
#pragma once

#include "core/render_picture.h"
#include "platform/device/gdi.h"

// `job`'s picture onto `canvas` at (0, 0), drawn with `palette` selected
// and deselected after. False when the counting stop request ended the
// counts first: nothing is drawn then, and the caller decides what follows.
bool DrawPicture(HDC canvas, HPALETTE palette, const PictureJob& job);
