// A view drawn whole: the one renderer of the render mode, of a saved view
// the zoom starts from and of the engine's stand-in first image. Every
// pixel is counted, none guessed. The picture shows the view at another
// size by the size rule (ViewForSize) and colours each count by the index
// rule (PaletteIndex); the counting is the job's arithmetic, the exact one
// unless another is given.
//
// Rows are shared among threads from one counter, in order, so a slow band
// of the set never leaves one thread working while the others wait; the
// threads are the caller's (platform/services/workers.h), each running
// Work. A picture is the same however its rows were divided.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/count_stop.h"
#include "core/escape_time.h"
#include "core/exact_arithmetic.h"
#include "core/plane_arithmetic.h"

// The view of a picture of toWidth x toHeight pixels that shows `view`, the
// view of a fromWidth x fromHeight picture. The same shape, (toWidth - 1)
// (fromHeight - 1) = (toHeight - 1)(fromWidth - 1), keeps the view exactly;
// another shape widens it about its centre along one axis, by the ratio of
// the two shapes, so that a pixel keeps the proportions it has in the
// original and the whole of the original stays in the picture. Sides are
// at least 2.
ViewRect ViewForSize(const ViewRect& view, int32_t fromWidth, int32_t fromHeight,
                     int32_t toWidth, int32_t toHeight);

struct PictureJob {
  ViewRect View;       // the view as saved or shown
  int32_t ViewWidth;   // the size it was saved or shown at
  int32_t ViewHeight;
  int32_t Width;       // the picture's size, 2 or more each way
  int32_t Height;
  int32_t Limit;       // 2 or more
  // The arithmetic to count with (its counting is const and shared by the
  // threads); null for the exact one.
  const PlaneArithmetic* Arithmetic = nullptr;
  // Samples per side of a pixel, 1 ... kMostSamplesPerSide. With 1 a row is
  // palette indices; with more it is sRGB red, green, blue per pixel, the
  // mean in linear light of the SampleGrid samples' palette colours.
  int32_t Samples = 1;
  // The grid of the picture's samples as an arithmetic that keeps a
  // precise view laid it (its StartAt at the samples' view, whose bounds
  // View cannot place); without it, SampleGrid of View at the picture's size.
  std::optional<PixelGrid> CountedGrid = std::nullopt;
};

// The grid of n x n samples per pixel of `pixels`: sample (i, j) of pixel
// (x, y) is sample column n x + i, row n y + j, at the centre of its part of
// the pixel's area. With n = 1 it is `pixels` itself.
PixelGrid SampleGrid(const PixelGrid& pixels, int32_t n);

class PictureRows {
 public:
  // The job's grid by the size rule, and room for every pixel's index;
  // throws std::bad_alloc when that does not fit.
  explicit PictureRows(const PictureJob& job);

  // One thread's share: rows from the shared counter, each counted into its
  // indices and then marked ready, until none is left or `stop` says so
  // before a row. A row whose counts the counting stop request cut short
  // (core/count_stop.h) is left unready, and the share ends there.
  template <class Stop>
  void Work(Stop stop) {
    const size_t perSide = static_cast<size_t>(job_.Samples);
    std::vector<int32_t> counts(perSide * perSide * static_cast<size_t>(job_.Width));
    while (!stop()) {
      const int32_t row = next_.fetch_add(1, std::memory_order_relaxed);
      if (row >= job_.Height) return;
      uint8_t* into = indices_.data() + static_cast<size_t>(row) * RowBytes();
      if (job_.Samples == 1) {
        CountRow(row, counts.data(), into);
      } else {
        ColourSamples(row, counts.data(), into);
      }
      if (CountingStopRequested()) return;
      ready_[static_cast<size_t>(row)].store(true, std::memory_order_release);
      done_.fetch_add(1, std::memory_order_relaxed);
    }
  }
  void Work() {
    Work([] { return CountingStopRequested(); });
  }
  // Whether every row is counted: false once a stop left some undone.
  bool Complete() const { return RowsDone() == job_.Height; }

  // Whether `row` is counted, and how many rows are.
  bool Ready(int32_t row) const {
    return ready_[static_cast<size_t>(row)].load(std::memory_order_acquire);
  }
  int32_t RowsDone() const { return done_.load(std::memory_order_relaxed); }
  // A ready row: Width indices, or 3 x Width colour bytes with samples.
  const uint8_t* Row(int32_t row) const {
    return indices_.data() + static_cast<size_t>(row) * RowBytes();
  }
  size_t RowBytes() const { return static_cast<size_t>(job_.Width) * (job_.Samples > 1 ? 3 : 1); }

  int32_t Width() const { return job_.Width; }
  int32_t Height() const { return job_.Height; }
  int32_t Limit() const { return job_.Limit; }
  const PixelGrid& Grid() const { return grid_; }
  const PlaneArithmetic& Arithmetic() const { return *arithmetic_; }

  // The palette indices of `row` into indices[0 ... Width-1]; counts is
  // room for Width counts.
  void CountRow(int32_t row, int32_t* counts, uint8_t* indices) const;
  // The counts of the n x n samples of every pixel of `row` (SampleGrid):
  // counts[j * n * Width + n x + i] is sample (i, j) of pixel x. With n = 1
  // they are the counts CountRow colours.
  void CountSamples(int32_t row, int32_t n, int32_t* counts) const;
  // The colours of `row` with the job's samples into rgb[0 ... 3 Width - 1];
  // counts is room for Samples^2 x Width counts. The samples of a pixel are
  // averaged row by row, left to right.
  void ColourSamples(int32_t row, int32_t* counts, uint8_t* rgb) const;

 private:
  // The grid the samples are counted on.
  PixelGrid Counted(int32_t n) const;

  // Pixels 0 ... width-1 of `row` of `grid` into counts, in pieces that
  // give way to the stop request.
  void CountLine(const PixelGrid& grid, int32_t row, int32_t width, int32_t* counts) const;

  PictureJob job_;
  PixelGrid grid_;
  ExactArithmetic exact_;
  const PlaneArithmetic* arithmetic_;
  std::vector<uint8_t> indices_;
  std::unique_ptr<std::atomic<bool>[]> ready_;
  std::atomic<int32_t> next_{0};
  std::atomic<int32_t> done_{0};
};
