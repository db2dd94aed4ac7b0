// What F5 saves, taken from the zoom state and only read there: the part of
// the plane on the screen as a saved view. The saver window's SaveView
// writes it under the saved-view format's first free name and prints the
// file's path.
#pragma once

#include "export/saved_view.h"
#include "zoom/zoom_engine.h"

// The view that SourceRect of ShownView covers, with the canvas size and
// the iteration limit; a deep view's centre and spans as well.
SavedView ViewOnScreen(const ZoomEngine& engine);
