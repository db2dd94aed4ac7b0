// Handles: what SelectObject gives back, which deletions are refused, and
// that null and stale handles make every call do nothing.
#include <gtest/gtest.h>

#include "device_fixture.h"

namespace {

// Makes objects, selects them, deletes them and then asks the device what is left. A selection
// call returns the handle it displaced, which the tests use both as an expected value and as the
// way to get an object out of a context before deleting it. Refusals show as return values: a
// false handle or result, 0 or CLR_INVALID. InspectBitmap and InspectSelection look behind a
// handle, and CountLiveObjects tells whether an object was left over. The screen context and the
// grey palette come from the fixture.
class ObjectsTest : public DeviceTest {};

TEST_F(ObjectsTest, SelectObjectGivesBackWhatItDisplaced) {
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
  const HBITMAP stock = SelectObject(dc, bitmap);
  ASSERT_TRUE(stock);
  EXPECT_EQ(InspectBitmap(stock).width, 1);  // every new context holds the 1x1 stock bitmap
  EXPECT_EQ(InspectBitmap(stock).height, 1);
  // Putting the stock bitmap back also takes ours out of the context, without which the
  // DeleteObject below would be refused.
  EXPECT_EQ(SelectObject(dc, stock), bitmap);

  HBRUSH brush = CreateSolidBrush(PALETTEINDEX(5));
  const HBRUSH first = SelectObject(dc, brush);
  EXPECT_EQ(first, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);

  const HPALETTE defaultPalette = SelectPalette(dc, grey, FALSE);
  EXPECT_EQ(defaultPalette, DefaultPalette());
  EXPECT_EQ(SelectPalette(dc, defaultPalette, FALSE), grey);

  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteDC(dc));
  // The screen context and the stock objects are still there but are not counted, so the expected
  // numbers are plain zeros.
  const LiveObjectCounts live = CountLiveObjects();
  EXPECT_EQ(live.contexts, 0u);
  EXPECT_EQ(live.bitmaps, 0u);
  EXPECT_EQ(live.brushes, 0u);
  EXPECT_EQ(live.palettes, 1u);  // the fixture's grey palette
}

TEST_F(ObjectsTest, ABitmapLivesInOneContextAndIsNotDeletedThere) {
  HDC a = CreateCompatibleDC(screen);
  HDC b = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 2);
  const HBITMAP stockA = SelectObject(a, bitmap);
  EXPECT_FALSE(SelectObject(b, bitmap));  // already in a
  EXPECT_FALSE(DeleteObject(bitmap));     // still selected
  // The two refusals must leave the bitmap usable in a. Pixel (1, 1) of a bitmap two wide is at 1
  // * 2 + 1 = 3, the element read back after b is gone.
  EXPECT_EQ(SetPixel(a, 1, 1, PALETTEINDEX(3)), PALETTEINDEX(3));
  SelectObject(a, stockA);
  EXPECT_TRUE(SelectObject(b, bitmap));
  EXPECT_TRUE(DeleteDC(b));  // frees the bitmap, does not delete it
  EXPECT_EQ(InspectBitmap(bitmap).indices[3], 3);
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap));  // released exactly once
  EXPECT_TRUE(DeleteDC(a));
  EXPECT_EQ(CountLiveObjects().bitmaps, 0u);
}

TEST_F(ObjectsTest, NullAndStaleHandlesDoNothing) {
  HDC dc = Canvas(2, 2, {1, 2, 3, 4});
  HBITMAP bitmap = InspectSelection(dc).bitmap;
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HPALETTE palette = grey;
  // Made only to lend its stock bitmap: the canvas came with our bitmap already selected, so no
  // displaced handle was ever returned for it.
  HDC spare = CreateCompatibleDC(screen);
  SelectObject(dc, InspectSelection(spare).bitmap);  // the stock bitmap frees ours
  DeleteObject(bitmap);
  DeleteObject(brush);
  DeleteObject(palette);
  DeleteDC(dc);
  // The slots are reused at once; the old handles must still not resolve.
  HDC reused = Canvas(2, 2, {9, 9, 9, 9});
  HBRUSH reusedBrush = CreateSolidBrush(RGB(9, 9, 9));
  // Fatal on purpose: if a new handle equalled the old one, the calls below would act on a live
  // object and prove nothing.
  ASSERT_NE(reused, dc);
  ASSERT_NE(reusedBrush, brush);

  for (HDC stale : {dc, HDC{}}) {
    SCOPED_TRACE(stale.value);
    EXPECT_EQ(SetPixel(stale, 0, 0, PALETTEINDEX(1)), CLR_INVALID);
    EXPECT_EQ(GetPixel(stale, 0, 0), CLR_INVALID);
    // The stale context is tried as destination here and as source next, each time with a live
    // partner, so only the stale side can cause the refusal.
    EXPECT_FALSE(BitBlt(stale, 0, 0, 2, 2, reused, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(reused, 0, 0, 2, 2, stale, 0, 0, SRCCOPY));
    EXPECT_FALSE(Rectangle(stale, 0, 0, 2, 2));
    EXPECT_FALSE(TextOut(stale, 0, 0, "x", 1));
    EXPECT_FALSE(SelectObject(stale, reusedBrush));
    EXPECT_FALSE(SelectObject(stale, bitmap));
    EXPECT_FALSE(SelectPalette(stale, DefaultPalette(), FALSE));
    EXPECT_EQ(RealizePalette(stale), 0);
    EXPECT_EQ(SetBkColor(stale, 0), CLR_INVALID);
    EXPECT_EQ(SetTextColor(stale, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(stale));
    EXPECT_FALSE(CreateCompatibleBitmap(stale, 2, 2));
  }
  // The reverse of the loop: the context is live and the object handle is stale.
  EXPECT_FALSE(SelectObject(reused, bitmap));
  EXPECT_FALSE(SelectObject(reused, brush));
  EXPECT_FALSE(SelectPalette(reused, palette, FALSE));
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(palette));
  EXPECT_EQ(GetPaletteEntries(palette, 0, 1, nullptr), 0);
  // Still all nines, so none of the refused calls drew into the canvas that took over the slot.
  EXPECT_EQ(Pixels(reused), (std::vector<uint8_t>{9, 9, 9, 9}));
}

TEST_F(ObjectsTest, ScreenContextAndStockObjectsStay) {
  EXPECT_EQ(GetDC({}), screen);
  EXPECT_FALSE(GetDC(HWND{1}));
  EXPECT_EQ(ReleaseDC({}, screen), 1);
  EXPECT_FALSE(DeleteDC(screen));
  // The screen accepts brushes and palettes, but not a bitmap.
  EXPECT_FALSE(SelectObject(screen, CreateCompatibleBitmap(screen, 1, 1)));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // accepted and ignored
  EXPECT_TRUE(DeleteObject(DefaultPalette()));
  EXPECT_TRUE(GetStockObject(BLACK_BRUSH));
  EXPECT_EQ(RealizePalette(screen), 20);
  EXPECT_FALSE(GetStockObject(99));
}

TEST_F(ObjectsTest, CompatibleBitmapSizes) {
  // Both the sides and the area are bounded: 16385x1 fails with only 16385 pixels, while 1000x1000
  // passes with a million. 16384x16384 would need 268435456 pixels and fails too.
  const struct {
    int width, height;
    bool made;
  } cases[] = {{1, 1, true},       {1000, 1000, true}, {0, 5, false},
               {5, -1, false},     {16385, 1, false},  {16384, 16384, false}};
  for (const auto& c : cases) {
    HBITMAP b = CreateCompatibleBitmap(screen, c.width, c.height);
    EXPECT_EQ(static_cast<bool>(b), c.made) << c.width << "x" << c.height;
    if (!b) continue;
    const PixelView view = InspectBitmap(b);
    ASSERT_TRUE(view.indices);
    EXPECT_EQ(view.width, c.width);
    // The last pixel, at width * height - 1, must be readable and start at index 0.
    EXPECT_EQ(view.indices[static_cast<size_t>(c.width) * c.height - 1], 0);
    DeleteObject(b);
  }
}

TEST_F(ObjectsTest, ResetTurnsEveryHandleStale) {
  HDC dc = Canvas(1, 1);
  HBRUSH brush = CreateSolidBrush(0);
  ResetDevice();
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  EXPECT_FALSE(DeleteObject(brush));
  // The fixture's own palette goes stale as well, not just what this test made.
  EXPECT_FALSE(DeleteObject(grey));
  const LiveObjectCounts live = CountLiveObjects();
  EXPECT_EQ(live.contexts + live.bitmaps + live.palettes + live.brushes, 0u);
}

}  // namespace
