// PNG files of the screen and of canvases, read back with libpng.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "platform/device/png_writer.h"
#include "tests/support/png_image.h"
#include "tests/support/temp_folder.h"

namespace {

// Writes the screen or a canvas to a PNG, decodes it again and compares packed pixels with what
// the device holds. Each test works in a temporary folder of its own, and Read turns the decoded
// bytes into the layout ScreenPixels uses, so the two compare directly. The failure cases look at
// the returned result and, where it matters, at what is left on disk.
class PngTest : public DeviceTest {
 protected:
  std::string Path(const char* name) const { return dir_ + "/" + name; }
  // The file as 0x00RRGGBB pixels, or empty when it is no readable PNG.
  static std::vector<uint32_t> Read(const std::string& path, int& width, int& height) {
    RgbImage image;
    // Width and height are left as they were on failure, so callers set them to 0 first and their
    // size checks then fail.
    if (!ReadPng(path, image)) return {};
    const std::vector<uint8_t>& bytes = image.bytes;
    width = image.width;
    height = image.height;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i) {
      // Three bytes make one pixel, red first: 255, 128, 0 becomes 0xFF8000.
      pixels[i] = (uint32_t{bytes[3 * i]} << 16) | (bytes[3 * i + 1] << 8) | bytes[3 * i + 2];
    }
    return pixels;
  }

  TempFolder folder_{"quill-png"};
  // Initialised from folder_, so it must stay declared after it.
  std::string dir_ = folder_.Path();
};

TEST_F(PngTest, ScreenAndCanvasRoundTrip) {
  SetPixel(screen, 3, 2, RGB(1, 2, 3));
  // The last pixel of the 32x24 screen; its unequal channels would expose swapped colours.
  SetPixel(screen, 31, 23, RGB(255, 128, 0));
  const std::string shot = Path("screen.png");
  ASSERT_TRUE(WriteScreenPng(shot));
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = Read(shot, w, h);
  ASSERT_EQ(w, 32);
  ASSERT_EQ(h, 24);
  EXPECT_EQ(pixels, std::vector<uint32_t>(ScreenPixels(), ScreenPixels() + 32 * 24));

  HDC canvas = Canvas(3, 2, {0, 10, 255, 128, 7, 1});
  const std::string file = Path("canvas.png");
  ASSERT_TRUE(WriteCanvasPng(file, canvas, grey));
  // The grey palette gives index n the colour (n, n, n), so 10 reads back as 0x0A0A0A.
  EXPECT_EQ(Read(file, w, h), (std::vector<uint32_t>{0, 0x0A0A0A, 0xFFFFFF, 0x808080, 0x070707,
                                                     0x010101}));
}

TEST_F(PngTest, FailuresLeaveNoFile) {
  const std::string missing = dir_ + "/no/such/dir/x.png";
  EXPECT_FALSE(WriteScreenPng(missing));
  const std::string empty = Path("empty.png");
  SetScreenSize(0, 0);
  EXPECT_FALSE(WriteScreenPng(empty));
  EXPECT_NE(access(empty.c_str(), F_OK), 0);
  EXPECT_FALSE(WriteCanvasPng(Path("stale.png"), HDC{}, grey));
  // The screen needs pixels again, or the next write would fail for being empty and not for the
  // full disk.
  SetScreenSize(8, 8);
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_FALSE(WriteScreenPng("/dev/full"));  // a full disk is a failure
    // Clearing up after a failed write must not remove a device node.
    EXPECT_EQ(access("/dev/full", F_OK), 0);
  }
}

}  // namespace
