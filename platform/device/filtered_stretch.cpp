// The filtered stretch (filtered_stretch.h). Each axis is mapped once per
// call: every screen column gets its two canvas columns and the weight of
// the second, every screen row likewise. Where the 2x2 canvas pixels a
// screen pixel reads hold one index, which is most of an escape-time
// picture, any weighting of them is that index's colour: such blocks are
// found sixteen at a time and their screen pixels filled in runs. Between
// the runs the canvas columns are mixed down once each, in linear light,
// then across for each screen pixel. A large rectangle's rows are drawn in
// bands on a few threads.
#include "platform/device/filtered_stretch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/device/device_state.h"
#include "platform/device/linear_light.h"
#include "platform/device/row_bands.h"
#include "platform/device/screen_stretch.h"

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

// Screen column d reads canvas columns low[d] and low[d] + 1, and low never
// falls as d rises; back[x] is the first screen column with low >= x, for
// x = 0 ... limit (back[limit] = n), so the screen columns that read from
// canvas columns x ... x1 - 1 are back[x] ... back[x1] - 1.
void MapBack(const AxisMap& map, int limit, std::vector<int32_t>& back) {
  back.resize(static_cast<size_t>(limit) + 1);
  const int n = static_cast<int>(map.low.size());
  int d = 0;
  for (int x = 0; x <= limit; ++x) {
    while (d < n && map.low[static_cast<size_t>(d)] < x) ++d;
    back[static_cast<size_t>(x)] = d;
  }
}

// Where a pixel's four canvas pixels hold one index, every weighting of
// them is that index's colour: the escape-time pictures are mostly bands
// several pixels wide, so most of a frame is runs of one colour, filled
// without a mix. Only the pixels on a band's edge are filtered.
inline uint32_t Pixel(uint64_t light, const LinearLight& to) { return ToScreen(to, light); }
inline uint64_t Pixel(uint64_t light, const void*) { return light; }

// The colours a row is written in: as screen pixels, or as linear light
// for a mix with a second canvas.
struct Colours {
  uint64_t light[256];
  uint32_t screen[256];  // light[i] as a screen pixel
};

// One canvas as the rows of the rectangle read it: its axis maps, and which
// of the 2x2 blocks of the two canvas rows last read are of one index.
struct Sampler {
  const Surface* canvas = nullptr;
  AxisMap columns, rows;
  std::vector<int32_t> back;
  // Bit x: canvas columns x and x + 1 of rows evenTop and the one below
  // hold one index.
  std::vector<uint64_t> even;
  int32_t evenTop = -1;
  // Canvas columns of the two rows mixed down, where a row needs them.
  std::vector<uint64_t> mixed;
  // A row in linear light in pieces, left to right: up to `end`, one
  // colour or one a pixel.
  struct Piece {
    int32_t end;
    bool even;
  };
  std::vector<Piece> pieces;
  int32_t next = 1;  // the second canvas column's offset: 0 on a canvas one pixel wide

  void Prepare(const Surface& surface, const CanvasSampling& at, int firstColumn, int width,
               int firstRow, int height) {
    canvas = &surface;
    MapAxis(at.OriginX, at.StepX, firstColumn, width, surface.width, columns);
    MapAxis(at.OriginY, at.StepY, firstRow, height, surface.height, rows);
    MapBack(columns, surface.width, back);
    even.resize(static_cast<size_t>(surface.width) / 64 + 1);
    mixed.resize(static_cast<size_t>(surface.width));
    pieces.reserve(static_cast<size_t>(width));
    evenTop = -1;
    next = surface.width > 1 ? 1 : 0;
  }

  // The even bits of the blocks the rectangle reads, on canvas rows `top`
  // and `bottom`.
  void Evenness(int32_t top, const uint8_t* up, const uint8_t* down) {
    const int32_t from = columns.low.front(), to = columns.low.back();
    std::fill(even.begin() + from / 64, even.begin() + to / 64 + 1, 0);
    int32_t x = from & ~15;
#if defined(__SSE2__)
    // Sixteen blocks at a time, as long as the loads stay in the rows.
    for (; x <= to && x + 17 <= canvas->width; x += 16) {
      const auto load = [](const uint8_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      };
      const __m128i a = load(up + x);
      const __m128i same = _mm_and_si128(
          _mm_and_si128(_mm_cmpeq_epi8(a, load(up + x + 1)), _mm_cmpeq_epi8(a, load(down + x))),
          _mm_cmpeq_epi8(a, load(down + x + 1)));
      even[static_cast<size_t>(x) / 64] |=
          uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(same))} << (x & 63);
    }
#endif
    for (x = std::max(x, from); x <= to; ++x) {
      const uint8_t a = up[x];
      if (a == up[x + next] && a == down[x] && a == down[x + next]) {
        even[static_cast<size_t>(x) / 64] |= uint64_t{1} << (x & 63);
      }
    }
    KeepLongRuns(from / 64, to / 64);
    evenTop = top;
  }

  // Runs of fewer than kShortestRun blocks of one index are not worth the
  // change of loops (each a mispredicted branch or two): their pixels are
  // filtered with those round them.
  static constexpr int kShortestRun = 8;
  void KeepLongRuns(int32_t fromWord, int32_t toWord) {
    // A bit stays where it is one of kShortestRun set bits in a row: the
    // starts of such rows, spread back over them.
    uint64_t* bits = even.data();
    uint64_t carry = 0;  // the starts found in the word before, for the spread
    uint64_t word = bits[fromWord];
    for (int32_t k = fromWord; k <= toWord; ++k) {
      const uint64_t above = k < toWord ? bits[k + 1] : 0;
      uint64_t starts = word;
      for (int s = 1; s < kShortestRun; ++s) starts &= word >> s | above << (64 - s);
      uint64_t kept = starts;
      for (int s = 1; s < kShortestRun; ++s) kept |= starts << s | carry >> (64 - s);
      bits[k] = kept;
      carry = starts;
      word = above;
    }
  }

  // The first block at or after x, up to `to` + 1, that is (odd: not) of
  // one index.
  int32_t NextBlock(int32_t x, int32_t to, bool odd) const {
    const uint64_t flip = odd ? ~uint64_t{0} : 0;
    while (x <= to) {
      const uint64_t found = (even[static_cast<size_t>(x) / 64] ^ flip) >> (x & 63);
      if (found) return std::min(x + static_cast<int32_t>(std::countr_zero(found)), to + 1);
      x = (x | 63) + 1;
    }
    return to + 1;
  }

  // Screen row `row` of the rectangle into `out`, as screen pixels (to: the
  // way back from linear light) or as linear light (to: null): runs of
  // blocks of one index filled with its colour; between them the canvas
  // columns mixed down once each, then across for each screen pixel. In
  // linear light a run's colour is written at its first pixel alone, and
  // `pieces` lists the runs and the pixels between them.
  template <class Out, class To>
  void Row(int row, const Colours& colours, const To& to, Out* out) {
    const int32_t top = rows.low[static_cast<size_t>(row)];
    const int32_t bottom = canvas->height > 1 ? top + 1 : top;
    const uint8_t* up = canvas->index.data() + static_cast<size_t>(top) * canvas->width;
    const uint8_t* down = canvas->index.data() + static_cast<size_t>(bottom) * canvas->width;
    if (evenTop != top) Evenness(top, up, down);
    const uint32_t across = rows.weight[static_cast<size_t>(row)];
    const int32_t* low = columns.low.data();
    const uint32_t* weight = columns.weight.data();
    const int32_t* first = back.data();
    const int32_t last = columns.low.back();
    const int32_t n = static_cast<int32_t>(columns.low.size());
    const uint64_t* light = colours.light;
    uint64_t* columnsDown = mixed.data();
    constexpr bool kLight = sizeof(Out) == sizeof(uint64_t);
    if constexpr (kLight) pieces.clear();
    for (int32_t i = 0; i < n;) {
      const int32_t x = low[i];
      const bool one = even[static_cast<size_t>(x) / 64] >> (x & 63) & 1;
      const int32_t blocks = NextBlock(x + 1, last, one);
      const int32_t end = first[blocks];
      if constexpr (kLight) pieces.push_back({end, one});
      if (one) {
        // Linear light is only mixed with a second canvas's row, which
        // reads a run's colour from its first pixel.
        if constexpr (kLight) {
          out[i] = light[up[x]];
        } else {
          std::fill(out + i, out + end, colours.screen[up[x]]);
        }
        i = end;
      } else {
        for (int32_t c = x; c < blocks + next; ++c) {
          columnsDown[c] = Mix(light[up[c]], light[down[c]], across);
        }
        for (; i < end; ++i) {
          const int32_t at = low[i];
          out[i] = Pixel(Mix(columnsDown[at], columnsDown[at + next], weight[i]), to);
        }
      }
    }
  }
};

// The screen's colours in linear light, packed, and those again as screen
// pixels; indices beyond the palette show its last entry.
void PaletteColours(const Palette& palette, const LinearLight& light, Colours& out) {
  for (int i = 0; i < 256; ++i) {
    const uint32_t rgb = palette.rgb[std::min(i, palette.count - 1)];
    const auto channel = [&](int shift) {
      const uint32_t rounded = (light.fromSrgb[(rgb >> shift) & 0xFF] + (1u << kToPacked >> 1)) >> kToPacked;
      return uint64_t{std::min<uint32_t>(rounded, kChannel)};
    };
    out.light[i] = channel(0) | channel(8) << kFieldBits | channel(16) << 2 * kFieldBits;
    out.screen[i] = ToScreen(light, out.light[i]);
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
  const Colours* colours;
  int bands = 1;
};

// A band for every this many pixels: below it a thread's wake-up costs
// more than it saves, and a frame of 1920 x 1080 on one thread fits a
// refresh with room to spare.
constexpr int64_t kPixelsPerBand = 2'000'000;

// What a band keeps from frame to frame, so that a frame allocates nothing:
// its samplers and, for a mix of two canvases, a row of each in linear
// light. Static, not thread_local: a forked child (a death test, say) has
// none of the band threads, and what only their storage held would count
// as leaked there.
struct BandWork {
  Sampler samplers[2];
  std::vector<uint64_t> light[2];
};
BandWork bandWork[kMostRowBands];

// Two rows in linear light (Sampler::Row) mixed into screen pixels,
// `weight` 256ths of the second: where both are runs of one colour, one
// mix for the whole stretch.
void MixRows(const std::vector<Sampler::Piece>& onePieces, const uint64_t* one,
             const std::vector<Sampler::Piece>& twoPieces, const uint64_t* two, uint32_t weight,
             const LinearLight& light, uint32_t* out) {
  const Sampler::Piece* a = onePieces.data();
  const Sampler::Piece* b = twoPieces.data();
  // The first pixels of the pieces a and b: where a run's colour is.
  int32_t fromA = 0, fromB = 0;
  for (int32_t i = 0, n = onePieces.back().end; i < n;) {
    const int32_t end = std::min(a->end, b->end);
    if (a->even && b->even) {
      std::fill(out + i, out + end, ToScreen(light, Mix(one[fromA], two[fromB], weight)));
    } else if (a->even) {
      for (const uint64_t colour = one[fromA]; i < end; ++i) {
        out[i] = ToScreen(light, Mix(colour, two[i], weight));
      }
    } else if (b->even) {
      for (const uint64_t colour = two[fromB]; i < end; ++i) {
        out[i] = ToScreen(light, Mix(one[i], colour, weight));
      }
    } else {
      for (; i < end; ++i) out[i] = ToScreen(light, Mix(one[i], two[i], weight));
    }
    i = end;
    if (a->end == end) fromA = (a++)->end;
    if (b->end == end) fromB = (b++)->end;
  }
}

void DrawBand(void* context, int band) {
  const Frame& f = *static_cast<const Frame*>(context);
  const int from = f.height * band / f.bands, to = f.height * (band + 1) / f.bands;
  BandWork& work = bandWork[band];
  Sampler (&samplers)[2] = work.samplers;
  samplers[0].Prepare(*f.first, *f.firstAt, f.firstColumn, f.width, f.firstRow + from, to - from);
  const LinearLight& light = TheLinearLight();
  if (!f.second) {
    for (int j = 0; j < to - from; ++j) {
      samplers[0].Row(j, *f.colours, light, f.out + static_cast<size_t>(from + j) * f.stride);
    }
    return;
  }
  samplers[1].Prepare(*f.second, *f.secondAt, f.firstColumn, f.width, f.firstRow + from,
                      to - from);
  for (auto& row : work.light) row.resize(static_cast<size_t>(f.width));
  uint64_t* one = work.light[0].data();
  uint64_t* two = work.light[1].data();
  const auto mix = static_cast<uint32_t>(f.mix);
  for (int j = 0; j < to - from; ++j) {
    samplers[0].Row(j, *f.colours, nullptr, one);
    samplers[1].Row(j, *f.colours, nullptr, two);
    MixRows(samplers[0].pieces, one, samplers[1].pieces, two, mix, light,
            f.out + static_cast<size_t>(from + j) * f.stride);
  }
}

bool IndexCanvas(HDC dc, Target& target) {
  // As it is: the frame settles what it reads from itself (below).
  return ResolveTargetAsIs(dc, target) && !target.context->isScreen &&
         target.surface->format == PixelFormat::Index8 && target.surface->width > 0 &&
         target.surface->height > 0;
}

// The latest frame onto the screen, kept as what it would draw until its
// pixels are wanted, as the stepped zoom's stretches are (screen_stretch.h):
// a present draws it straight into the backend's buffer.
struct PendingFrame {
  bool pending = false;
  const Surface* first = nullptr;
  const Surface* second = nullptr;  // null: no mix
  CanvasSampling firstAt, secondAt;
  int mix = 0;
  int x = 0, y = 0;            // the rectangle asked for, which the samplings start at
  int x0, y0, x1, y1;          // the part of the screen it covers
  Colours colours;
};
PendingFrame pendingFrame;

// Columns ax0 ... ax1-1 of rows ay0 ... ay1-1 of the pending frame (all
// inside it) into out, rows `stride` apart.
void DrawPending(int ax0, int ay0, int ax1, int ay1, uint32_t* out, size_t stride) {
  const PendingFrame& p = pendingFrame;
  Frame frame{p.first, p.second, &p.firstAt, &p.secondAt, p.mix, ax0 - p.x, ax1 - ax0,
              ay0 - p.y, ay1 - ay0, out, static_cast<int>(stride), &p.colours};
  // A large part shares its rows out in bands, one a thread.
  frame.bands = static_cast<int>(std::clamp<int64_t>(
      int64_t{ax1 - ax0} * (ay1 - ay0) / kPixelsPerBand, 1, RowBandThreads()));
  RunRowBands(frame.bands, DrawBand, &frame);
}

}  // namespace

namespace device {

void SettleFilteredFrame() {
  PendingFrame& p = pendingFrame;
  if (!p.pending) return;
  p.pending = false;
  Surface& screen = TheDevice().screen;
  DrawPending(p.x0, p.y0, p.x1, p.y1,
              screen.rgb.data() + static_cast<size_t>(p.y0) * screen.width + p.x0,
              static_cast<size_t>(screen.width));
}

void SettleFilteredFrameFrom(const Surface* source) {
  const PendingFrame& p = pendingFrame;
  if (p.pending && (p.first == source || p.second == source)) SettleFilteredFrame();
}

void ClearFilteredFrameFor(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  PendingFrame& p = pendingFrame;
  if (!p.pending || x1 <= p.x0 || p.x1 <= x0 || y1 <= p.y0 || p.y1 <= y0) return;
  if (x0 <= p.x0 && y0 <= p.y0 && p.x1 <= x1 && p.y1 <= y1) {
    p.pending = false;
  } else {
    SettleFilteredFrame();
  }
}

void DropFilteredFrame() { pendingFrame.pending = false; }

bool FilteredFrameColumns(int64_t y, int64_t& x0, int64_t& x1) {
  const PendingFrame& p = pendingFrame;
  if (!p.pending || y < p.y0 || y >= p.y1) return false;
  x0 = p.x0;
  x1 = p.x1;
  return true;
}

void DrawFilteredFrame(int64_t ax0, int64_t ay0, int64_t ax1, int64_t ay1, uint32_t* out,
                       size_t pitch) {
  const PendingFrame& p = pendingFrame;
  if (!p.pending) return;
  const int64_t x0 = std::max<int64_t>(ax0, p.x0), y0 = std::max<int64_t>(ay0, p.y0);
  const int64_t x1 = std::min<int64_t>(ax1, p.x1), y1 = std::min<int64_t>(ay1, p.y1);
  if (x0 >= x1 || y0 >= y1) return;
  DrawPending(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
              static_cast<int>(y1),
              out + static_cast<size_t>(y0 - ay0) * pitch + static_cast<size_t>(x0 - ax0), pitch);
}

}  // namespace device

BOOL StretchFiltered(HDC screen, int x, int y, int width, int height,
                     const CanvasSampling& first, const CanvasSampling* second,
                     int secondWeight) {
  Target to, a, b;
  if (!ResolveTargetAsIs(screen, to) || !to.context->isScreen) return FALSE;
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
  // What is pending under it goes, or is drawn where this leaves some of
  // it; a frame elsewhere is drawn, one being all that is kept.
  ClearScreenFor(x0, y0, x1, y1);
  SettleFilteredFrame();
  PendingFrame& p = pendingFrame;
  const int mix = second ? std::clamp(secondWeight, 0, kWhole) : 0;
  p.first = a.surface;
  p.second = mix > 0 ? b.surface : nullptr;
  p.firstAt = first;
  if (second) p.secondAt = *second;
  p.mix = mix;
  p.x = x;
  p.y = y;
  p.x0 = x0;
  p.y0 = y0;
  p.x1 = x1;
  p.y1 = y1;
  PaletteColours(*to.palette, TheLinearLight(), p.colours);
  p.pending = true;
  NoteDrawn(to, x0, y0, x1, y1);
  return TRUE;
}
