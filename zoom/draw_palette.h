// The logical palette made from the core's 256 colours. The saver window
// makes it in its constructor and releases it in its Teardown, after the
// canvases; the engine draws with the handle its owner gives it.
#pragma once

#include "platform/device/gdi.h"

// Creates the logical palette (version 0x300, 256 reserved entries). A
// refused creation gives a null handle; nothing tests it.
HPALETTE BuildDrawPalette();

// Releases `palette` and clears the handle.
void DeleteDrawPalette(HPALETTE& palette);
