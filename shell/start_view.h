// A saved view to start the zoom from (--view=FILE) instead of the start
// picture: read before any display opens, drawn when the canvases are made.
#pragma once

#include <cstdint>
#include <string>

#include "export/saved_view.h"
#include "platform/device/gdi.h"

// Reads the --view file `path` (none when empty) for StartView.
// kPlatformContinue when there is none or it reads; otherwise says why on
// stderr and gives status 2.
int LoadStartView(const std::string& path);

// The loaded view, or null when the saver starts from its start picture.
const SavedView* StartView();
