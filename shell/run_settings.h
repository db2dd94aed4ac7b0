// A run's settings as one value: made once by the program's options
// (program_options.h) from the command line and the settings file, before
// any display opens, and handed down from the application to the saver
// window, its monitors' zooms and their engines. Nothing below the shell
// reads the settings file for them, and nothing writes them back.
#pragma once

#include <memory>

#include "export/saved_view.h"
#include "core/canvas_side.h"

struct RunSettings {
  // The side setting (key Side, --side): 0 full screen, -1 the whole
  // screen, else the square's side as the rules of the saver window take it.
  int Side = kDefaultSide;
  // Key Deep, --deep: past the end of 80 bits the zoom goes on deep (true)
  // or starts over.
  bool Deep = true;
  // --view: the saved view the zoom starts from; null: the start picture.
  std::shared_ptr<const SavedView> View;
  // Key EveryMonitor, --every-monitor: each monitor its own zoom (true), or
  // the primary alone and the others black.
  bool EveryMonitor = true;
  // Key Smooth, --smooth: how the screen shows the zoom; the engine, its
  // canvases and every saved file are the same either way.
  bool Smooth = false;
};
