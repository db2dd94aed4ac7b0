/*
 * Turns real pointer positions into program positions by adding an offset, fixed by the first
 * Place after Reset or zeroed by Warp: start 50 and real 80 give -30.
 */
#include "platform/framework/pointer_anchor.h"

void PointerAnchor::Reset(int startX, int startY) {
  startX_ = startX;
  startY_ = startY;
  offsetX_ = 0;
  offsetY_ = 0;
  anchored_ = false;
}

bool PointerAnchor::Place(int realX, int realY, int& x, int& y) {
  const bool first = !anchored_;
  if (first) {
    offsetX_ = startX_ - realX;
    offsetY_ = startY_ - realY;
    anchored_ = true;
  }
  x = realX + offsetX_;
  y = realY + offsetY_;
  return !first;
}

void PointerAnchor::Warp(int x, int y, int& realX, int& realY) {
  offsetX_ = 0;
  offsetY_ = 0;
  anchored_ = true;
  realX = x;
  realY = y;
}
