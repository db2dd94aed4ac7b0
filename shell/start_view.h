// A saved view to start the zoom from (--view=FILE) instead of the start
// picture: read before any display opens, drawn when the canvases are made.
#pragma once

#include <cstdint>

#include "export/param_reader.h"
#include "platform/device/gdi.h"

// Reads the --view file, if any, for StartView. kPlatformContinue when
// there is none or it reads; otherwise says why on stderr and gives status 2.
int LoadStartView();

// The loaded view, or null when the saver starts from its start picture.
const SavedViewFile* StartView();
