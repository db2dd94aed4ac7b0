// Which parts of the screen were drawn on since a backend last showed it, so
// that a present copies only those. A few rectangles at most: one drawing
// whose union with a kept one costs no more than both grows that one, and
// when all are taken the new one joins the rectangle it grows least. A step
// draws the same canvas rectangle again and again, so the usual list is that
// one rectangle, with the border and a line of text beside it now and then.
#pragma once

struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class ScreenChanges {
 public:
  static constexpr int kCapacity = 4;

  // Columns x0 ... x1-1 of rows y0 ... y1-1, clipped to the screen of
  // `screenWidth` x `screenHeight`; nothing when that leaves nothing.
  void Add(long long x0, long long y0, long long x1, long long y1, int screenWidth,
           int screenHeight);
  void Clear() { count_ = 0; }
  int Count() const { return count_; }
  const ScreenArea& operator[](int i) const { return areas_[i]; }

 private:
  void Merge(int into, const ScreenArea& area);

  ScreenArea areas_[kCapacity];
  int count_ = 0;
};
