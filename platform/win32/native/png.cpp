/*
 * Writes a PNG through the Windows Imaging Component, one row at a time from the caller's `fill`.
 * With a palette the rows are 8-bit indices; without one they are RGB triples, swapped to the BGR
 * order the encoder takes. WriteWicPng looks after COM and removes the file of a failed run, while
 * Encode holds all the interfaces, so they are released when it returns, before COM is shut down
 * or the file deleted.
 */
#include "platform/win32/native/png.h"

#include <windows.h>
#include <wincodec.h>

#include <vector>

#include "platform/win32/native/text.h"

namespace {

// Owns one COM interface and releases it at the end of its scope. `&` hands out the inner pointer
// without releasing what it holds, so use it only while empty, and don't copy one: both would
// release.
template <class T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() { return p; }
};

bool Encode(const std::wstring& path, int width, int height, const uint8_t* paletteRgb,
            const std::function<bool(int, uint8_t*)>& fill) {
  Released<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&factory)))) {
    return false;
  }
  Released<IWICStream> stream;
  Released<IWICBitmapEncoder> encoder;
  Released<IWICBitmapFrameEncode> frame;
  Released<IPropertyBag2> options;
  if (FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE)) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) ||
      FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(&frame, &options)) || FAILED(frame->Initialize(options.p)) ||
      FAILED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)))) {
    return false;
  }
  WICPixelFormatGUID format = paletteRgb ? GUID_WICPixelFormat8bppIndexed : GUID_WICPixelFormat24bppBGR;
  // SetPixelFormat writes back the nearest format the encoder can do, so success alone is not
  // enough; rows in another format would be misread.
  if (FAILED(frame->SetPixelFormat(&format)) ||
      (paletteRgb ? format != GUID_WICPixelFormat8bppIndexed : format != GUID_WICPixelFormat24bppBGR)) {
    return false;
  }
  if (paletteRgb) {
    WICColor colours[256];
    for (int i = 0; i < 256; ++i) {
      // WICColor is 0xAARRGGBB, here fully opaque: the triple 255, 128, 0 becomes 0xFFFF8000.
      // `paletteRgb` must hold all 256 entries, 768 bytes.
      colours[i] = 0xFF000000u | (static_cast<UINT>(paletteRgb[3 * i]) << 16) |
                   (static_cast<UINT>(paletteRgb[3 * i + 1]) << 8) | paletteRgb[3 * i + 2];
    }
    Released<IWICPalette> palette;
    if (FAILED(factory->CreatePalette(&palette)) || FAILED(palette->InitializeCustom(colours, 256)) ||
        FAILED(frame->SetPalette(palette.p))) {
      return false;
    }
  }
  // `fill` has to write exactly this many bytes: for a width of 100, 100 indices or 300 colour
  // bytes.
  const UINT stride = static_cast<UINT>(width) * (paletteRgb ? 1 : 3);
  std::vector<BYTE> row(stride);
  for (int y = 0; y < height; ++y) {
    if (!fill(y, row.data())) return false;
    if (!paletteRgb) {
      for (UINT x = 0; x < stride; x += 3) std::swap(row[x], row[x + 2]);  // to BGR
    }
    if (FAILED(frame->WritePixels(1, stride, stride, row.data()))) return false;
  }
  // The frame must be committed before the encoder, which finishes the file.
  return SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

}  // namespace

bool WriteWicPng(const std::string& path, int width, int height, const uint8_t* paletteRgb,
                 const std::function<bool(int, uint8_t*)>& fill) {
  // Returns before COM or the file is touched.
  if (width <= 0 || height <= 0) return false;
  const HRESULT initialised = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const std::wstring wide = WideFromUtf8(path);
  // The stream is closed (released) before a failed file is removed.
  const bool ok = Encode(wide, width, height, paletteRgb, fill);
  // S_FALSE, for a thread already initialised, succeeds too and needs its matching call. A thread
  // in another COM mode gives a failure, which must not be balanced; COM still works there.
  if (SUCCEEDED(initialised)) CoUninitialize();
  if (!ok) {
    // An early failure may have made no file, and a device is never deleted.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DEVICE)) {
      DeleteFileW(wide.c_str());
    }
  }
  return ok;
}
