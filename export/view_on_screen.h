// What F5 saves, taken from the zoom state and only read there: the part of
// the plane on the screen as a parameter record. The saver window's SaveView
// writes it under the first free name (FirstFreeParamFile, WriteParamFile)
// and prints the file's path.
#pragma once

#include <string>

#include "export/param_record.h"
#include "zoom/zoom_engine.h"

// The view that SourceRect of ShownView covers, with the canvas size and
// the iteration limit, in the viewer's orientation (imaginary part, lower
// bound first).
ParamRecord ViewOnScreen(const ZoomEngine& engine);
