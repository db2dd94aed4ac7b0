// Where a backend's real pointer positions stand in the program's screen
// coordinates. Until a window of ours has the pointer, some window systems
// cannot say where it is (Wayland never does; XWayland may answer with a
// place the pointer left long ago), so the position the program took at the
// start is a guess. The first position a real pointer event on the window
// brings is taken to be that guess; every later one moves the program's
// cursor by what it differs from the first. A slow drift thus adds up from
// where the pointer really was, and no guess ever counts as a move.
#pragma once

class PointerAnchor {
 public:
  // The position the program was told at the start; nothing real is known.
  void Reset(int startX, int startY);
  // A real position on the window, as the program's position in x and y.
  // False for the first one, which only anchors and is no move.
  bool Place(int realX, int realY, int& x, int& y);
  // The pointer is put at program position (x, y): from now on that is
  // where it really is. Returns the real position through realX and realY.
  void Warp(int x, int y, int& realX, int& realY);
  bool Anchored() const { return anchored_; }

 private:
  int startX_ = 0;
  int startY_ = 0;
  int offsetX_ = 0;  // program position minus real position
  int offsetY_ = 0;
  bool anchored_ = false;
};
