// Rendered rows against the scalar rule, rows shared among threads, the
// samples of a pixel, and the view a picture of another shape shows.
#include "core/render_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

uint8_t ScalarIndex(ComplexPoint c, int16_t limit) {
  const int16_t count = EscapeCountWithLimit(c, limit);
  // Above 16383 the 16-bit doubling would wrap; the render goes on modulo 255.
  return count == limit ? 0 : static_cast<uint8_t>(2 * int32_t{count} % 255 + 1);
}

// A band across the edge of the set, where neighbouring points stop at very
// different counts, so every pairing of early and late orbits occurs; odd
// and even widths, and limits from the smallest to the 16-bit largest.
TEST(RenderRow, EveryPixelIsTheScalarCount) {
  const ViewRect view{-0.7519L, -0.7481L, -0.1019L, -0.0981L};
  for (const int16_t limit : {int16_t{2}, int16_t{60}, int16_t{1000}, int16_t{32767}}) {
    for (const int32_t width : {2, 3, 97}) {
      const int32_t height = 5;
      const long double stepX = (view.XHigh - view.XLow) / (width - 1);
      const long double stepY = (view.YHigh - view.YLow) / (height - 1);
      const PictureRows picture({view, width, height, width, height, limit});
      std::vector<uint8_t> row(static_cast<size_t>(width) + 1, 0xAB);
      std::vector<int32_t> counts(static_cast<size_t>(width));
      for (int32_t y = 0; y < height; ++y) {
        picture.CountRow(y, counts.data(), row.data());
        for (int32_t x = 0; x < width; ++x) {
          const ComplexPoint c{x * stepX + view.XLow, -(y * stepY + view.YLow)};
          ASSERT_EQ(row[static_cast<size_t>(x)], ScalarIndex(c, limit))
              << "limit " << limit << " width " << width << " at " << x << "," << y;
        }
        ASSERT_EQ(row[static_cast<size_t>(width)], 0xAB) << "wrote past the row";
      }
    }
  }
}

TEST(RenderRow, CornersLieOnTheViewEdges) {
  // 3x3 over (-4, 2, -3, 3): (2, -3) escapes at once, (-1, 0) never does.
  const PictureRows picture({{-4, 2, -3, 3}, 3, 3, 3, 3, 50});
  uint8_t row[3];
  int32_t counts[3];
  picture.CountRow(1, counts, row);
  EXPECT_EQ(row[0], 5);  // (-4, 0): count 2
  EXPECT_EQ(row[1], 0);  // (-1, 0)
  EXPECT_EQ(row[2], 5);  // (2, 0)
}

// However many threads share the rows, each row is counted once and the
// picture is the one a single thread makes; a stop before a row leaves it
// and every later one uncounted.
TEST(PictureRows, ThreadsShareTheRowsWithoutChangingThePicture) {
  const PictureJob job{{-2, 1, -1.5L, 1.5L}, 64, 64, 61, 47, 200};
  PictureRows alone(job);
  alone.Work();
  PictureRows shared(job);
  std::vector<std::thread> threads;
  for (int k = 0; k < 4; ++k) threads.emplace_back([&shared] { shared.Work(); });
  for (std::thread& thread : threads) thread.join();
  ASSERT_EQ(shared.RowsDone(), 47);
  for (int32_t y = 0; y < 47; ++y) {
    ASSERT_TRUE(shared.Ready(y));
    ASSERT_TRUE(std::equal(alone.Row(y), alone.Row(y) + 61, shared.Row(y))) << "row " << y;
  }

  PictureRows stopped(job);
  int asked = 0;
  stopped.Work([&asked] { return ++asked > 10; });
  EXPECT_EQ(stopped.RowsDone(), 10);
  EXPECT_TRUE(stopped.Ready(9));
  EXPECT_FALSE(stopped.Ready(10));
}

// One sample per pixel is the pixel itself; with n of them each sits at the
// centre of its n-th of the pixel, so the samples' mean is the pixel's point.
TEST(PictureRows, SamplesSpreadEvenlyOverThePixel) {
  const PictureJob job{{-0.7519L, -0.7481L, -0.1019L, -0.0981L}, 40, 30, 40, 30, 1000};
  const PictureRows picture(job);
  std::vector<int32_t> one(40), counts(40);
  std::vector<uint8_t> indices(40);
  picture.CountSamples(7, 1, one.data());
  picture.CountRow(7, counts.data(), indices.data());
  EXPECT_EQ(one, counts);

  const PixelGrid& g = picture.Grid();
  const PixelGrid s = SampleGrid(g, 4);
  const ExactArithmetic exact;
  // Pixel (5, 7): sample (i, j) at 5 + (2i - 3) / 8 steps, 7 + (2j - 3) / 8.
  for (int i = 0; i < 4; ++i) {
    const ComplexPoint p = exact.PixelPoint(s, 4 * 5 + i, 4 * 7 + i);
    EXPECT_NEAR(static_cast<double>((p.Re - g.View.XLow) / g.StepX), 5 + (2 * i - 3) / 8.0, 1e-9);
    EXPECT_NEAR(static_cast<double>((-p.Im - g.View.YLow) / g.StepY), 7 + (2 * i - 3) / 8.0,
                1e-9);
  }
  std::vector<int32_t> samples(4 * 4 * 40);
  picture.CountSamples(7, 4, samples.data());
  const ComplexPoint corner = exact.PixelPoint(s, 4 * 39 + 3, 4 * 7 + 2);
  EXPECT_EQ(samples[2 * 160 + 4 * 39 + 3], EscapeCountWithLimit(corner, 1000));
}

TEST(ViewForSize, SameShapeKeepsTheViewExactly) {
  const ViewRect view{-1.1L, -1.0999L, 0.3L, 0.3001L};
  for (const auto& size : {std::pair{600, 600}, std::pair{3840, 3840}, std::pair{2, 2}}) {
    const ViewRect r = ViewForSize(view, 600, 600, size.first, size.second);
    EXPECT_EQ(r.XLow, view.XLow);
    EXPECT_EQ(r.XHigh, view.XHigh);
    EXPECT_EQ(r.YLow, view.YLow);
    EXPECT_EQ(r.YHigh, view.YHigh);
  }
  // 401 x 201 is the shape of 801 x 401: 400/200 = 800/400.
  const ViewRect r = ViewForSize(view, 401, 201, 801, 401);
  EXPECT_EQ(r.XLow, view.XLow);
  EXPECT_EQ(r.YHigh, view.YHigh);
}

TEST(ViewForSize, AnotherShapeWidensOneAxisAboutTheCentre) {
  const ViewRect view{-2, 2, -1, 1};  // 401 x 201: square pixels of 0.01
  const ViewRect wide = ViewForSize(view, 401, 201, 801, 201);
  EXPECT_EQ(wide.XLow, -4);
  EXPECT_EQ(wide.XHigh, 4);
  EXPECT_EQ(wide.YLow, -1);
  EXPECT_EQ(wide.YHigh, 1);
  const ViewRect tall = ViewForSize(view, 401, 201, 401, 401);
  EXPECT_EQ(tall.XLow, -2);
  EXPECT_EQ(tall.XHigh, 2);
  EXPECT_EQ(tall.YLow, -2);
  EXPECT_EQ(tall.YHigh, 2);
  // Off the origin the centre stays put: 1920x1080 from a 600-pixel square.
  const ViewRect square{0.25L, 0.5L, -0.125L, 0.125L};
  const ViewRect hd = ViewForSize(square, 600, 600, 1920, 1080);
  EXPECT_NEAR(static_cast<double>(hd.XLow + hd.XHigh), 0.75, 1e-15);
  EXPECT_EQ(hd.YLow, square.YLow);
  EXPECT_NEAR(static_cast<double>((hd.XHigh - hd.XLow) / 1919), 0.25 / 1079, 1e-17);
}

}  // namespace
