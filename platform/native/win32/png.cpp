/*
 * Encodes a picture as PNG through the Windows Imaging Component, pulling it row by row from a
 * callback so that only one row is held here. Both entry points start COM, run the shared Encode
 * with a small function that binds the factory's stream to a file name or to an open handle, and
 * then balance the COM start. Encode's interface pointers are released when it returns, which has
 * to come before COM is shut down and before a failed file is deleted. A callback that gives up is
 * reported apart from a failure of the encoder or the disk.
 */
#include "platform/native/win32/png.h"

#include <io.h>
#include <windows.h>
#include <wincodec.h>

#include <cerrno>
#include <vector>

#include "platform/native/win32/text.h"

namespace {

// Owns one COM reference and releases it at the end of the scope. Taking its address yields the
// raw slot for a creating call to fill, without releasing what is there, so each object is filled
// once. It must not be copied, as both copies would release the same reference.
template <class T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() { return p; }
};

// The write end of an open file as a COM stream, for the encoder: writes
// and seeks go to the handle, the first failed write's errno is kept.
class HandleStream final : public IStream {
 public:
  explicit HandleStream(HANDLE file) : file_(file) {}
  int Error() const { return error_; }

  // The reference handed out is not counted, because the object's life is its scope and not a
  // count.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (id == IID_IUnknown || id == IID_ISequentialStream || id == IID_IStream) {
      *out = static_cast<IStream*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Lives on the stack of the write, longer than the encoder holds it.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE Read(void*, ULONG, ULONG*) override { return E_NOTIMPL; }
  // WriteFile may take less than it is given, so the loop goes on from what is done: of 10 bytes
  // with 6 taken, the next call gets the last 4. A length of 0 succeeds at once.
  HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG length, ULONG* written) override {
    const auto* bytes = static_cast<const BYTE*>(data);
    ULONG done = 0;
    while (done < length) {
      DWORD n = 0;
      if (!WriteFile(file_, bytes + done, length - done, &n, nullptr) || n == 0) {
        const DWORD why = GetLastError();
        error_ = why == ERROR_DISK_FULL || why == ERROR_HANDLE_DISK_FULL || n == 0 ? ENOSPC : EIO;
        if (written) *written = done;
        return STG_E_WRITEFAULT;
      }
      done += n;
    }
    if (written) *written = done;
    return S_OK;
  }
  // The stream origins (start, current, end) have the same values 0, 1 and 2 as the file ones, so
  // `origin` passes through unchanged.
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* at) override {
    LARGE_INTEGER now;
    if (!SetFilePointerEx(file_, move, &now, origin)) return STG_E_INVALIDFUNCTION;
    if (at) at->QuadPart = static_cast<ULONGLONG>(now.QuadPart);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*,
                                   ULARGE_INTEGER*) override {
    return E_NOTIMPL;
  }
  // Nothing is buffered here, so there is nothing to flush.
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* info, DWORD) override {
    *info = STATSTG{};
    info->type = STGTY_STREAM;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file_, &size)) return STG_E_ACCESSDENIED;
    info->cbSize.QuadPart = static_cast<ULONGLONG>(size.QuadPart);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IStream** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }

 private:
  // Borrowed: the stream never closes it.
  HANDLE file_;
  // Stays 0 until a write fails.
  int error_ = 0;
};

// `open` points the factory's stream at where the picture goes. A fill that
// gives up sets `stopped`.
template <class Open>
bool Encode(Open open, int width, int height, const uint8_t* paletteRgb,
            const std::function<bool(int, uint8_t*)>& fill, bool& stopped) {
  Released<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&factory)))) {
    return false;
  }
  Released<IWICStream> stream;
  Released<IWICBitmapEncoder> encoder;
  Released<IWICBitmapFrameEncode> frame;
  Released<IPropertyBag2> options;
  // Each step needs the ones before it, and || stops at the first failure. The stream must be
  // bound to its target before the encoder is initialised on it, and the frame takes its options
  // before its size.
  if (FAILED(factory->CreateStream(&stream)) ||
      FAILED(open(stream.p)) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) ||
      FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(&frame, &options)) || FAILED(frame->Initialize(options.p)) ||
      FAILED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)))) {
    return false;
  }
  // SetPixelFormat may put the nearest format it supports into `format`, so success alone is not
  // enough: rows laid out for another format would come out garbled.
  WICPixelFormatGUID format = paletteRgb ? GUID_WICPixelFormat8bppIndexed : GUID_WICPixelFormat24bppBGR;
  if (FAILED(frame->SetPixelFormat(&format)) ||
      (paletteRgb ? format != GUID_WICPixelFormat8bppIndexed : format != GUID_WICPixelFormat24bppBGR)) {
    return false;
  }
  if (paletteRgb) {
    WICColor colours[256];
    for (int i = 0; i < 256; ++i) {
      // Opaque alpha on top, then red, green, blue: 0x10, 0x20, 0x30 gives 0xFF102030. All 256
      // entries are read, so `paletteRgb` must hold 768 bytes.
      colours[i] = 0xFF000000u | (static_cast<UINT>(paletteRgb[3 * i]) << 16) |
                   (static_cast<UINT>(paletteRgb[3 * i + 1]) << 8) | paletteRgb[3 * i + 2];
    }
    Released<IWICPalette> palette;
    if (FAILED(factory->CreatePalette(&palette)) || FAILED(palette->InitializeCustom(colours, 256)) ||
        FAILED(frame->SetPalette(palette.p))) {
      return false;
    }
  }
  // A row 5 pixels wide takes 5 bytes as indices and 15 as colours.
  const UINT stride = static_cast<UINT>(width) * (paletteRgb ? 1 : 3);
  std::vector<BYTE> row(stride);
  for (int y = 0; y < height; ++y) {
    // Leaving here skips both commits, so the PNG is not finished.
    if (!fill(y, row.data())) {
      stopped = true;
      return false;
    }
    if (!paletteRgb) {
      for (UINT x = 0; x < stride; x += 3) std::swap(row[x], row[x + 2]);  // to BGR
    }
    if (FAILED(frame->WritePixels(1, stride, stride, row.data()))) return false;
  }
  // The frame is committed before the encoder that contains it.
  return SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

}  // namespace

bool WriteWicPng(const std::string& path, int width, int height, const uint8_t* paletteRgb,
                 const std::function<bool(int, uint8_t*)>& fill) {
  if (width <= 0 || height <= 0) return false;
  // This fails when the thread already runs COM in another mode; COM is usable then all the same,
  // so the work goes on, and only a successful start is balanced below.
  const HRESULT initialised = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const std::wstring wide = WideFromUtf8(path);
  // The stream is closed (released) before a failed file is removed.
  bool stopped = false;
  const bool ok = Encode(
      [&](IWICStream* stream) { return stream->InitializeFromFilename(wide.c_str(), GENERIC_WRITE); },
      width, height, paletteRgb, fill, stopped);
  if (SUCCEEDED(initialised)) CoUninitialize();
  if (!ok) {
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    // A path that names a device is left alone.
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DEVICE)) {
      DeleteFileW(wide.c_str());
    }
  }
  return ok;
}

bool WriteWicPngToDescriptor(int fd, int width, int height, const uint8_t* paletteRgb,
                             const std::function<bool(int, uint8_t*)>& fill, bool& stopped,
                             int& error) {
  stopped = false;
  error = 0;
  // The handle still belongs to the descriptor, so it is not closed here.
  const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  if (file == INVALID_HANDLE_VALUE) {
    error = EBADF;
    return false;
  }
  // Declared outside Encode so that it outlives the encoder objects that point to it.
  HandleStream target(file);
  const HRESULT initialised = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  const bool ok = Encode(
      [&](IWICStream* stream) { return stream->InitializeFromIStream(&target); }, width, height,
      paletteRgb, fill, stopped);
  if (SUCCEEDED(initialised)) CoUninitialize();
  // A failure that did not come from a write has no errno of its own and is given as EIO; when
  // fill gave up, `error` stays 0.
  if (!ok && !stopped) error = target.Error() ? target.Error() : EIO;
  return ok;
}
