// What F5 saves, taken from the zoom state and only read there: the part of
// the plane on the screen as a parameter record, and the first free name of
// the system directory for it. The saver window's SaveView writes the
// record there (WriteParamFile) and prints the file's path.
#pragma once

#include <string>

#include "export/param_record.h"
#include "zoom/zoom_engine.h"

// The view that SourceRect of ShownView covers, with the canvas size and
// the iteration limit, in the viewer's orientation (imaginary part, lower
// bound first).
ParamRecord ViewOnScreen(const ZoomEngine& engine);

// QFathNN.TVR of the system directory with the first number that has no
// ordinary file of its name.
std::string FirstFreeParamFile();
