// Any file as the start picture, through the loader and the device's DIB
// decoder (every bit depth, RLE8 and RLE4) and then drawn the way the saver
// window places it. A picture is refused or comes whole at the header's
// size, and no file, block or device object outlives the load and the draw.
#include <cstdint>
#include <cstdlib>

#include "platform/services/file_io.h"
#include "platform/device/gdi.h"
#include "platform/device/gdi_inspect.h"
#include "shell/start_bitmap.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tests/support/start_picture_draw.h"
#include "zoom/draw_palette.h"

namespace {

int32_t HeaderField(const uint8_t* data, size_t at) {
  return static_cast<int32_t>(uint32_t{data[at]} | (uint32_t{data[at + 1]} << 8) |
                              (uint32_t{data[at + 2]} << 16) | (uint32_t{data[at + 3]} << 24));
}

bool SameCounts(const FileIoCounts& a, const FileIoCounts& b) {
  return a.openFiles == b.openFiles && a.liveBlocks == b.liveBlocks &&
         a.lockedBlocks == b.lockedBlocks;
}

bool SameCounts(const LiveObjectCounts& a, const LiveObjectCounts& b) {
  return a.contexts == b.contexts && a.bitmaps == b.bitmaps && a.palettes == b.palettes &&
         a.brushes == b.brushes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratchFile file("Start.bmp");
  static const HPALETTE palette = [] {
    SetScreenSize(320, 240);
    return BuildDrawPalette();
  }();
  // A run-length stream of a few bytes may describe a picture of 16384 x
  // 16384; such sizes are the decoder's to accept, but each costs a
  // gigabyte here and teaches the fuzzer nothing new.
  if (size >= 26) {
    const int64_t width = HeaderField(data, 18);
    const int64_t height = HeaderField(data, 22);
    if (width * (height < 0 ? -height : height) > (int64_t{1} << 22)) return -1;
  }

  file.Write(data, size);
  const FileIoCounts files = CountFileIo();
  const LiveObjectCounts objects = CountLiveObjects();
  const HBITMAP picture = LoadStartBitmap(file.Path().c_str());
  if (picture) {
    const PixelView view = InspectBitmap(picture);
    const int32_t width = HeaderField(data, 18);
    const int32_t height = HeaderField(data, 22);
    if (!view.rgb || view.width != width || view.height != (height < 0 ? -height : height)) {
      std::abort();  // accepted, but not whole
    }
    uint32_t sum = 0;  // every pixel is read, so a short buffer is found
    for (int i = 0; i < view.width * view.height; ++i) sum += view.rgb[i];
    (void)sum;
  }
  static int16_t sides[] = {600, 400, 800, 1000};
  static unsigned turn = 0;
  DrawStartPicture(picture, sides[turn++ % 4], palette);
  if (!SameCounts(CountFileIo(), files) || !SameCounts(CountLiveObjects(), objects)) {
    std::abort();  // something outlived the load and the draw
  }
  return 0;
}
