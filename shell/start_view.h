// A saved view to start the zoom from (--view=FILE) instead of the start
// picture: read before any display opens, drawn when the canvases are made.
#pragma once

#include <cstdint>

#include "core/deep_view.h"
#include "export/param_reader.h"
#include "platform/device/gdi.h"

// Reads the --view file, if any, for StartView. kPlatformContinue when
// there is none or it reads; otherwise says why on stderr and gives status 2.
int LoadStartView();

// The loaded view, or null when the saver starts from its start picture.
const SavedViewFile* StartView();

// `view` computed at every pixel of a side x side canvas under `limit`, as
// a render of that size counts it, on every processor; drawn with `palette`.
void DrawViewOnCanvas(HDC canvas, HPALETTE palette, int16_t side, const ViewRect& view,
                      int16_t limit);

// The same for a view finer than 80 bits, with the deep arithmetic.
void DrawDeepViewOnCanvas(HDC canvas, HPALETTE palette, int16_t side, const DeepView& view,
                          int32_t limit);
