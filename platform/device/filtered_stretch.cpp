// The filtered stretch (filtered_stretch.h). Each axis is mapped once per
// call: every screen column gets its two canvas columns and the weight of
// the second, every screen row likewise. A canvas row is filtered across
// once into linear light per screen column, and kept while the screen rows
// below still read it, so at a magnification between one and two a row is
// filtered about once; the screen rows then only mix two filtered rows. A
// large rectangle's rows are drawn in bands on a few threads.
#include "platform/device/filtered_stretch.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/device/device_state.h"
#include "platform/device/linear_light.h"

using namespace device;

namespace {

// Weights are 256ths.
constexpr int kWeightBits = 8;
constexpr int kWhole = 1 << kWeightBits;

// A pixel in linear light as three 13-bit channels 21 bits apart in one
// word (blue lowest): a weight of up to 256 times a channel still fits its
// 21 bits, so one multiply weighs all three, and one shift and mask bring
// the mixed channels back.
constexpr int kPackedBits = 13;
constexpr int kFieldBits = 21;
constexpr uint64_t kChannel = (uint64_t{1} << kPackedBits) - 1;
constexpr uint64_t kChannels = kChannel | kChannel << kFieldBits | kChannel << 2 * kFieldBits;
constexpr uint64_t kHalves = uint64_t{kWhole / 2} * (1 | uint64_t{1} << kFieldBits |
                                                      uint64_t{1} << 2 * kFieldBits);
// From 16-bit linear light to 13 bits, and a 13-bit channel's level in the
// way back to sRGB.
constexpr int kToPacked = kLinearBits + kLinearShift - kPackedBits;
constexpr int kPackedToLevel = kLinearBits - kPackedBits;

inline uint64_t Mix(uint64_t a, uint64_t b, uint32_t weight) {
  return ((a * (kWhole - weight) + b * weight + kHalves) >> kWeightBits) & kChannels;
}

inline uint32_t ToScreen(const LinearLight& light, uint64_t p) {
  const auto srgb = [&](int field) {
    return uint32_t{light.toSrgb[((p >> (field * kFieldBits)) & kChannel) << kPackedToLevel]};
  };
  return srgb(2) << 16 | srgb(1) << 8 | srgb(0);
}

struct AxisMap {
  std::vector<int32_t> low;      // the first of the two canvas pixels
  std::vector<uint32_t> weight;  // of the second, 0 ... kWhole
};

// Screen coordinates 0 ... n - 1 read the canvas at origin + d * step;
// beyond the canvas's 0 ... limit - 1 the edge pixel is read.
void MapAxis(double origin, double step, int first, int n, int limit, AxisMap& map) {
  map.low.resize(static_cast<size_t>(n));
  map.weight.resize(static_cast<size_t>(n));
  for (int d = 0; d < n; ++d) {
    const double at = origin + (first + d) * step;
    int32_t low = 0;
    uint32_t weight = 0;
    if (limit < 2 || !(at > 0)) {
      low = 0;
    } else if (at >= limit - 1) {
      low = limit - 2;
      weight = kWhole;
    } else {
      low = static_cast<int32_t>(at);
      weight = static_cast<uint32_t>(std::lround((at - low) * kWhole));
    }
    map.low[static_cast<size_t>(d)] = low;
    map.weight[static_cast<size_t>(d)] = weight;
  }
}

// One canvas as the rows of the rectangle read it: its axis maps, and the
// canvas rows filtered across, in linear light.
struct Sampler {
  const Surface* canvas = nullptr;
  AxisMap columns, rows;
  // Two filtered rows and the canvas rows they hold (-1: none).
  std::vector<uint64_t> filtered[2];
  int32_t holds[2] = {-1, -1};

  void Prepare(const Surface& surface, const CanvasSampling& at, int firstColumn, int width,
               int firstRow, int height) {
    canvas = &surface;
    MapAxis(at.OriginX, at.StepX, firstColumn, width, surface.width, columns);
    MapAxis(at.OriginY, at.StepY, firstRow, height, surface.height, rows);
    for (auto& row : filtered) row.resize(static_cast<size_t>(width));
    holds[0] = holds[1] = -1;
  }

  void FilterRow(int32_t canvasRow, int slot, const uint64_t (&light)[256]) {
    const uint8_t* in = canvas->index.data() + static_cast<size_t>(canvasRow) * canvas->width;
    const int32_t* low = columns.low.data();
    const uint32_t* weight = columns.weight.data();
    const size_t n = columns.low.size();
    uint64_t* out = filtered[slot].data();
    // A canvas one pixel wide has no second column: its weights are all 0.
    const int32_t next = canvas->width > 1 ? 1 : 0;
    for (size_t i = 0; i < n; ++i) {
      out[i] = Mix(light[in[low[i]]], light[in[low[i] + next]], weight[i]);
    }
    holds[slot] = canvasRow;
  }

  // The two filtered rows screen row `row` mixes, and the second's weight.
  void RowsFor(int row, const uint64_t (&light)[256], const uint64_t*& upper,
               const uint64_t*& lower, uint32_t& weight) {
    const int32_t top = rows.low[static_cast<size_t>(row)];
    const int32_t bottom = canvas->height > 1 ? top + 1 : top;
    const auto slotOf = [&](int32_t canvasRow) {
      return holds[0] == canvasRow ? 0 : holds[1] == canvasRow ? 1 : -1;
    };
    int up = slotOf(top);
    if (up < 0) {
      up = holds[0] == bottom ? 1 : 0;
      FilterRow(top, up, light);
    }
    int down = slotOf(bottom);
    if (down < 0) {
      down = 1 - up;
      FilterRow(bottom, down, light);
    }
    upper = filtered[up].data();
    lower = filtered[down].data();
    weight = rows.weight[static_cast<size_t>(row)];
  }
};

// The screen's colours in linear light, packed; indices beyond the palette
// show its last entry.
void PaletteLight(const Palette& palette, const LinearLight& light, uint64_t (&out)[256]) {
  for (int i = 0; i < 256; ++i) {
    const uint32_t rgb = palette.rgb[std::min(i, palette.count - 1)];
    const auto channel = [&](int shift) {
      const uint32_t rounded = (light.fromSrgb[(rgb >> shift) & 0xFF] + (1u << kToPacked >> 1)) >> kToPacked;
      return uint64_t{std::min<uint32_t>(rounded, kChannel)};
    };
    out[i] = channel(0) | channel(8) << kFieldBits | channel(16) << 2 * kFieldBits;
  }
}

// One call's work, which the bands share: band k draws its part of the rows.
struct Frame {
  const Surface* first;
  const Surface* second;  // null: no mix
  const CanvasSampling* firstAt;
  const CanvasSampling* secondAt;
  int mix;
  int firstColumn, width, firstRow, height;
  uint32_t* out;  // the rectangle's first pixel
  int stride;
  const uint64_t (*colours)[256];
  int bands = 1;
};

// Bands below this many rows are not worth a thread's wake-up.
constexpr int kRowsPerBand = 128;
// Threads that draw bands beside the caller; a frame at 3840 x 2160 needs a
// few to fit a refresh.
constexpr int kMostBands = 4;

// Each band's samplers, kept from frame to frame so that a frame allocates
// nothing. Static, not thread_local: a forked child (a death test, say) has
// none of the band threads, and what only their storage held would count
// as leaked there.
Sampler bandSamplers[kMostBands][2];

void DrawBand(void* context, int band) {
  const Frame& f = *static_cast<const Frame*>(context);
  const int from = f.height * band / f.bands, to = f.height * (band + 1) / f.bands;
  Sampler (&samplers)[2] = bandSamplers[band];
  samplers[0].Prepare(*f.first, *f.firstAt, f.firstColumn, f.width, f.firstRow + from, to - from);
  if (f.second) {
    samplers[1].Prepare(*f.second, *f.secondAt, f.firstColumn, f.width, f.firstRow + from,
                        to - from);
  }
  const LinearLight& light = TheLinearLight();
  for (int j = 0; j < to - from; ++j) {
    const uint64_t *upper[2], *lower[2];
    uint32_t down[2];
    samplers[0].RowsFor(j, *f.colours, upper[0], lower[0], down[0]);
    uint32_t* row = f.out + static_cast<size_t>(from + j) * f.stride;
    if (!f.second) {
      for (int i = 0; i < f.width; ++i) {
        row[i] = ToScreen(light, Mix(upper[0][i], lower[0][i], down[0]));
      }
    } else {
      samplers[1].RowsFor(j, *f.colours, upper[1], lower[1], down[1]);
      for (int i = 0; i < f.width; ++i) {
        const uint64_t one = Mix(upper[0][i], lower[0][i], down[0]);
        const uint64_t two = Mix(upper[1][i], lower[1][i], down[1]);
        row[i] = ToScreen(light, Mix(one, two, static_cast<uint32_t>(f.mix)));
      }
    }
  }
}

// The threads that draw bands, started on first use and kept until the
// device is reset (they wait between frames), so a frame allocates
// nothing. Band 0 is the caller's.
class Bands {
 public:
  Bands() {
    const unsigned cores = std::thread::hardware_concurrency();
    threads_ = std::clamp(static_cast<int>(cores), 1, kMostBands);
    for (int k = 1; k < threads_; ++k) workers_.emplace_back([this, k] { Serve(k); });
  }
  Bands(const Bands&) = delete;
  Bands& operator=(const Bands&) = delete;
  ~Bands() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
      ++round_;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }
  int Threads() const { return threads_; }

  void Run(int bands, void (*work)(void*, int), void* context) {
    if (bands > 1) {
      std::lock_guard<std::mutex> hold(lock_);
      work_ = work;
      context_ = context;
      bands_ = bands;
      pending_ = bands - 1;
      ++round_;
      wake_.notify_all();
    }
    work(context, 0);
    if (bands > 1) {
      std::unique_lock<std::mutex> hold(lock_);
      done_.wait(hold, [this] { return pending_ == 0; });
    }
  }

 private:
  void Serve(int band) {
    uint64_t seen = 0;
    for (;;) {
      std::unique_lock<std::mutex> hold(lock_);
      wake_.wait(hold, [&] { return round_ != seen; });
      seen = round_;
      if (stopping_) return;
      if (band >= bands_) continue;
      void (*work)(void*, int) = work_;
      void* context = context_;
      hold.unlock();
      work(context, band);
      hold.lock();
      if (--pending_ == 0) done_.notify_one();
    }
  }

  int threads_ = 1;
  std::vector<std::thread> workers_;
  std::mutex lock_;
  std::condition_variable wake_, done_;
  uint64_t round_ = 0;
  bool stopping_ = false;
  int bands_ = 0;
  int pending_ = 0;
  void (*work_)(void*, int) = nullptr;
  void* context_ = nullptr;
};

// Never destroyed at exit: a program may end from inside a frame, and its
// threads must not be joined then. A reset of the device stops them.
Bands* theBands = nullptr;

Bands& TheBands() {
  if (!theBands) theBands = new Bands;
  return *theBands;
}

bool IndexCanvas(HDC dc, Target& target) {
  return ResolveTarget(dc, target) && !target.context->isScreen &&
         target.surface->format == PixelFormat::Index8 && target.surface->width > 0 &&
         target.surface->height > 0;
}

}  // namespace

BOOL StretchFiltered(HDC screen, int x, int y, int width, int height,
                     const CanvasSampling& first, const CanvasSampling* second,
                     int secondWeight) {
  Target to, a, b;
  if (!ResolveTarget(screen, to) || !to.context->isScreen) return FALSE;
  if (!IndexCanvas(first.Canvas, a)) return FALSE;
  if (second && !IndexCanvas(second->Canvas, b)) return FALSE;
  // Within the screen, and within the context's clip rectangle when one is set.
  const Context& c = *to.context;
  const int x0 = std::max({x, 0, c.clipped ? int{c.clip.left} : 0});
  const int y0 = std::max({y, 0, c.clipped ? int{c.clip.top} : 0});
  const int x1 = std::min({x + width, to.surface->width,
                           c.clipped ? int{c.clip.right} : to.surface->width});
  const int y1 = std::min({y + height, to.surface->height,
                           c.clipped ? int{c.clip.bottom} : to.surface->height});
  if (x0 >= x1 || y0 >= y1) return TRUE;
  const int w = x1 - x0, h = y1 - y0;
  const int mix = second ? std::clamp(secondWeight, 0, kWhole) : 0;

  static uint64_t colours[256];
  PaletteLight(*to.palette, TheLinearLight(), colours);
  Frame frame{a.surface, mix > 0 ? b.surface : nullptr, &first, second, mix, x0 - x, w,
              y0 - y, h, to.surface->rgb.data() + static_cast<size_t>(y0) * to.surface->width + x0,
              to.surface->width, &colours};
  // A large rectangle shares its rows out in bands, one a thread.
  const int bands = std::clamp(h / kRowsPerBand, 1, TheBands().Threads());
  frame.bands = bands;
  TheBands().Run(bands, DrawBand, &frame);
  NoteDrawn(to, x0, y0, x1, y1);
  return TRUE;
}

void StopStretchBands() {
  delete theBands;
  theBands = nullptr;
}
