// An X window that belongs to someone else (XScreenSaver's, or the root),
// watched on an Xlib connection of our own: SDL draws into it but never
// asks for its structure events, so its size changes, exposures and end
// would go unseen otherwise. Kept free of Xlib's headers, whose macros
// clash with the desktop names of the rest of the program.
#pragma once

#include <string>

class ForeignWindow {
 public:
  ForeignWindow() = default;
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;
  ~ForeignWindow();

  // Connects to $DISPLAY, finds the window and asks for its structure and
  // exposure events. With `root` it is the virtual root, as XScreenSaver's
  // hacks take -root: the window XSCREENSAVER_WINDOW names, else a child of
  // the root marked __SWM_VROOT, else the root itself. False with `error`
  // set when there is no display or no such window.
  bool Open(unsigned long windowId, bool root, std::string& error);
  void Close();

  unsigned long Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // What happened to the window since the last look; never blocks.
  struct Changes {
    bool Resized = false;    // Width and Height hold the new size
    bool Exposed = false;    // part of it must be drawn again
    bool Destroyed = false;  // it is gone: nothing can be drawn any more
  };
  Changes TakeEvents();

 private:
  void* display_ = nullptr;  // Display*
  unsigned long id_ = 0;
  int width_ = 0;
  int height_ = 0;
};
