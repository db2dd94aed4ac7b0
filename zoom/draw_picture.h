// A view drawn whole on a canvas: the picture of core/render_picture.h,
// counted on every processor, each pixel set to its palette index.
#pragma once

#include "core/render_picture.h"
#include "platform/device/gdi.h"

// `job`'s picture onto `canvas` at (0, 0), drawn with `palette` selected
// and deselected after.
void DrawPicture(HDC canvas, HPALETTE palette, const PictureJob& job);
