// The graphics device's per-frame and per-step work: the stretch of the
// current canvas onto the screen through the palette, and the pixel writes
// of a computed column.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/device/buffer_memory.h"
#include "platform/device/gdi.h"
#include "zoom/draw_palette.h"

namespace {

constexpr int kSide = 1000;

struct Scene {
  HDC screen{};
  HDC canvas{};
  HBITMAP oldBitmap{};
  HPALETTE palette{};

  Scene() {
    SetScreenSize(1920, 1080);
    palette = BuildDrawPalette();
    screen = GetDC({});
    canvas = CreateCompatibleDC(screen);
    oldBitmap = SelectObject(canvas, CreateCompatibleBitmap(screen, kSide, kSide));
    const HPALETTE old = SelectPalette(canvas, palette, FALSE);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        SetPixel(canvas, x, y, PALETTEINDEX(static_cast<WORD>((x * 7 + y * 3) & 0xFF)));
      }
    }
    SelectPalette(canvas, old, FALSE);
  }
  ~Scene() {
    DeleteObject(SelectObject(canvas, oldBitmap));
    DeleteDC(canvas);
    ReleaseDC({}, screen);
    DeleteDrawPalette(palette);
  }
};

// One frame of the zoom: a 998 x 998 part of the canvas stretched to the
// full canvas size, centred on a 1920 x 1080 screen. The part alternates
// with one a pixel wider, as a repeat of the last frame would draw nothing.
void BM_StretchCanvasToScreen(benchmark::State& state) {
  Scene scene;
  const int inset = static_cast<int>(state.range(0));
  int frame = 0;
  for (auto _ : state) {
    const int width = kSide - 2 * inset + (frame++ & 1);
    const HPALETTE old = SelectPalette(scene.screen, scene.palette, FALSE);
    RealizePalette(scene.screen);
    StretchBlt(scene.screen, (1920 - kSide) / 2, (1080 - kSide) / 2, kSide, kSide, scene.canvas,
               inset, inset, width, width, SRCCOPY);
    SelectPalette(scene.screen, old, FALSE);
    benchmark::DoNotOptimize(ScreenPixels()[540 * 1920 + 960]);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_StretchCanvasToScreen)->Arg(1)->Arg(250)->Unit(benchmark::kMillisecond);

// A whole-screen frame as a backend presents it: a canvas of the screen's
// size, a part of it three quarters wide stretched over the whole screen,
// and the screen drawn into a buffer of the backend's (DrawScreenArea), as
// the window's shared-memory surface or the locked texture gets it. With a
// third argument of 1 the buffer is kept with its memory (buffer_memory.h),
// as the X window surface is: the canvas's pixels all differ from their
// neighbours, so this is what the comparison costs where it saves nothing.
void BM_WholeScreenFrameToBuffer(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  ScreenBufferMemory memory;
  ScreenBufferMemory* kept = state.range(2) ? &memory : nullptr;
  SetScreenSize(width, height);
  const HPALETTE palette = BuildDrawPalette();
  HDC screen = GetDC({});
  HDC canvas = CreateCompatibleDC(screen);
  const HBITMAP oldBitmap = SelectObject(canvas, CreateCompatibleBitmap(screen, width, height));
  const HPALETTE oldCanvas = SelectPalette(canvas, palette, FALSE);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; x += 4) {
      SetPixel(canvas, x, y, PALETTEINDEX(static_cast<WORD>((x * 7 + y * 3) & 0xFF)));
    }
  }
  SelectPalette(canvas, oldCanvas, FALSE);
  std::vector<uint32_t> buffer(static_cast<size_t>(width) * height);
  int frame = 0;
  for (auto _ : state) {
    const int inset = width / 8 + (frame++ & 1);
    const HPALETTE old = SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    StretchBlt(screen, 0, 0, width, height, canvas, inset, inset * height / width,
               width - 2 * inset, height - 2 * inset * height / width, SRCCOPY);
    SelectPalette(screen, old, FALSE);
    DrawScreenArea(ScreenArea{0, 0, width, height}, buffer.data(), static_cast<size_t>(width),
                   kept);
    benchmark::DoNotOptimize(buffer[buffer.size() / 2]);
  }
  state.SetItemsProcessed(state.iterations() * width * height);
  DeleteObject(SelectObject(canvas, oldBitmap));
  DeleteDC(canvas);
  ReleaseDC({}, screen);
  HPALETTE used = palette;
  DeleteDrawPalette(used);
}
BENCHMARK(BM_WholeScreenFrameToBuffer)
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1})
    ->Unit(benchmark::kMillisecond);

// The canvas-to-canvas copy at the start of each cycle.
void BM_BitBltCanvas(benchmark::State& state) {
  Scene scene;
  HDC next = CreateCompatibleDC(scene.screen);
  const HBITMAP old = SelectObject(next, CreateCompatibleBitmap(scene.screen, kSide, kSide));
  for (auto _ : state) BitBlt(next, 0, 0, kSide, kSide, scene.canvas, 0, 0, SRCCOPY);
  DeleteObject(SelectObject(next, old));
  DeleteDC(next);
}
BENCHMARK(BM_BitBltCanvas)->Unit(benchmark::kMicrosecond);

// Pixel writes as a zoom step does them: palette-index colours into a
// canvas with the drawing palette selected, down one column.
void BM_SetPixelPaletteIndex(benchmark::State& state) {
  Scene scene;
  const HPALETTE old = SelectPalette(scene.canvas, scene.palette, FALSE);
  int column = 0;
  for (auto _ : state) {
    for (int y = 0; y < kSide; y += 2) {
      SetPixel(scene.canvas, column, y, PALETTEINDEX(static_cast<WORD>(y & 0xFF)));
    }
    column = (column + 1) % kSide;
  }
  SelectPalette(scene.canvas, old, FALSE);
  state.SetItemsProcessed(state.iterations() * (kSide / 2));
}
BENCHMARK(BM_SetPixelPaletteIndex);

}  // namespace

BENCHMARK_MAIN();
