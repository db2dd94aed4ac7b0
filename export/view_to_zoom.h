// The way back from a saved view to a zoom: the engine started at the view
// of a file saved at another canvas size, the size rule applied, at the
// precision the file keeps. What F5 saves (view_on_screen.h) and this are
// one another's inverse.
#pragma once

#include "export/saved_view.h"
#include "zoom/zoom_engine.h"

// `saved` at the engine's canvas size as its first state (StartFromView, or
// StartFromDeepView for a view finer than 80 bits), under the file's limit.
void StartFromSavedView(ZoomEngine& engine, const SavedView& saved);
