// The start picture drawn the way the saver window's preparation draws it,
// for the tests and the fuzz target that feed the loader malformed files.
#pragma once

#include <cstdint>

#include "platform/device/gdi.h"

// The picture's top-left 450 x 400 stretched onto its place in a fresh
// canvas of side x side with `palette`; every object made here is
// gone again afterwards. A null picture draws nothing and leaves nothing.
void DrawStartPicture(HBITMAP picture, int16_t side, HPALETTE palette);
