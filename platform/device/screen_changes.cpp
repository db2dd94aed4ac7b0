/*
 * Keeps a short list of rectangles that together cover what was drawn, at times with some undrawn
 * pixels between. Add clips a new rectangle and drops it if a kept one holds it. Otherwise it
 * joins the first one it touches, takes a free slot, or widens the one that grows least. Both ways
 * of joining go through Merge, which repeats until no other rectangle touches the grown one.
 */
#include "platform/device/screen_changes.h"

#include <algorithm>

namespace {

ScreenArea Union(const ScreenArea& a, const ScreenArea& b) {
  const int x0 = std::min(a.x, b.x);
  const int y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width);
  const int y1 = std::max(a.y + a.height, b.y + b.height);
  return ScreenArea{x0, y0, x1 - x0, y1 - y0};
}

long long Area(const ScreenArea& a) { return static_cast<long long>(a.width) * a.height; }

bool Contains(const ScreenArea& outer, const ScreenArea& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// Copying their union costs no more than copying both: they overlap or lie
// side by side.
bool Touch(const ScreenArea& a, const ScreenArea& b) {
  // Two 10 x 10 squares side by side have a union of 200, equal to their sum, and touch; with a
  // column between them it is 210 and they stay apart.
  return Area(Union(a, b)) <= Area(a) + Area(b);
}

}  // namespace

void ScreenChanges::Add(long long x0, long long y0, long long x1, long long y1, int screenWidth,
                        int screenHeight) {
  x0 = std::max(x0, 0LL);
  y0 = std::max(y0, 0LL);
  x1 = std::min(x1, static_cast<long long>(screenWidth));
  y1 = std::min(y1, static_cast<long long>(screenHeight));
  if (x1 <= x0 || y1 <= y0) return;
  const ScreenArea area{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                        static_cast<int>(y1 - y0)};
  // All are tried for containment before any merge, or an area already covered by a later
  // rectangle would needlessly grow an earlier one.
  for (int i = 0; i < count_; ++i) {
    if (Contains(areas_[i], area)) return;
  }
  for (int i = 0; i < count_; ++i) {
    if (Touch(areas_[i], area)) {
      Merge(i, area);
      return;
    }
  }
  if (count_ < kCapacity) {
    areas_[count_++] = area;
    return;
  }
  int best = 0;
  // Below zero means no candidate yet; a real growth is at least 0, since a union holds both its
  // parts.
  long long bestGrowth = -1;
  for (int i = 0; i < count_; ++i) {
    const long long growth = Area(Union(areas_[i], area)) - Area(areas_[i]);
    if (bestGrowth < 0 || growth < bestGrowth) {
      best = i;
      bestGrowth = growth;
    }
  }
  Merge(best, area);
}

// A grown rectangle may now reach others cheaply: those join it too.
void ScreenChanges::Merge(int into, const ScreenArea& area) {
  areas_[into] = Union(areas_[into], area);
  for (bool grew = true; grew;) {
    grew = false;
    for (int i = 0; i < count_; ++i) {
      if (i == into || !Touch(areas_[i], areas_[into])) continue;
      areas_[into] = Union(areas_[into], areas_[i]);
      areas_[i] = areas_[--count_];
      // The last rectangle fills the gap, and it may be the grown one. With count_ 3, into 2 and i
      // 0, it moves to slot 0 and into must follow.
      if (into == count_) into = i;
      grew = true;
      break;
    }
  }
}
