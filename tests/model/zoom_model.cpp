// The zoom as plain arithmetic on index arrays. Every plane value is formed
// in 80-bit long double in the stated order of operations: a product first,
// the low edge added to it, a negation last.
#include "tests/model/zoom_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "tests/model/real_text.h"

namespace zoom_model {

// The initialisers run in member order, first_, current_, next_, so first_canvas is copied twice
// before it is moved away. next_ must hold the first image because StartZoom begins by copying
// next_ into current_.
ZoomModel::ZoomModel(int side, std::vector<uint8_t> first_canvas, uint64_t seed, FirstState first)
    : side_(side), first_(first_canvas), current_(first_canvas), next_(std::move(first_canvas)),
      first_state_(first), target_(first.view), shown_(first.view),
      max_iterations_(first.limit), zoom_count_(first.zoom_count), clock_(seed) {
  for (int i = 0; i < kPhaseCombinations; ++i) {
    narrowing_[i].phase_x = (i & 2) != 0;
    narrowing_[i].phase_y = (i & 1) != 0;
  }
  StartZoom();
}

// z starts at c with n already 1, so the smallest result is 2: c = 2 gives 6 after one round. The
// limit must therefore be at least 2. A point that escapes exactly at the limit returns the same
// count as one that stays inside.
int ZoomModel::EscapeCount(Point c, int limit) {
  long double re = c.Re, im = c.Im;
  int n = 1;
  for (;;) {
    const long double new_re = (re - im) * (re + im) + c.Re;
    const long double new_im = re * 2 * im + c.Im;
    re = new_re;
    im = new_im;
    ++n;
    if (re * re + im * im >= 4) return n;
    if (n == limit) return n;
  }
}

// Index 0 is kept for counts at the limit; other counts land in 1 to 255 and wrap: 2 gives 5, 127
// gives 255, 128 gives 2.
int ZoomModel::ColorIndex(int count, int limit) {
  if (count == limit) return 0;
  const auto doubled = static_cast<int16_t>(2 * count);
  return doubled % 255 + 1;
}

// Offsets are divided by side_, while the pixel steps elsewhere divide by side_ - 1. On side 400,
// centre 200 and width 200 give 100/400 and 300/400 of the source. An odd width loses a pixel
// through the halving.
View ZoomModel::PixelRectToView(int centre_row, int centre_column, int width, int height,
                                View source) const {
  const long double w = source.XHigh - source.XLow;
  const long double h = source.YHigh - source.YLow;
  const int hw = width / 2, hh = height / 2;
  const long double n = side_;
  View r;
  r.XLow = source.XLow + static_cast<long double>(static_cast<int16_t>(centre_column - hw)) / n * w;
  r.XHigh = source.XLow + static_cast<long double>(static_cast<int16_t>(centre_column + hw)) / n * w;
  r.YLow = source.YLow + static_cast<long double>(static_cast<int16_t>(centre_row - hh)) / n * h;
  r.YHigh = source.YLow + static_cast<long double>(static_cast<int16_t>(centre_row + hh)) / n * h;
  return r;
}

// One SplitMix64 step; the upper 32 bits times n, shifted down by 32, give a value in 0 to n - 1.
uint32_t ZoomModel::Random(uint32_t n) {
  random_state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = random_state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z = z ^ (z >> 31);
  return static_cast<uint32_t>(((z >> 32) * n) >> 32);
}

// True when the pixel matches a horizontal and a vertical neighbour. Nothing checks bounds here,
// so the caller must keep x and y at least one pixel from the border.
bool ZoomModel::Uniform(int x, int y) const {
  auto at = [&](int cx, int cy) { return current_[static_cast<size_t>(cy) * side_ + cx]; };
  const uint8_t a = at(x, y);
  const bool horizontal = a == at(x + 1, y) || a == at(x - 1, y);
  return horizontal && (a == at(x, y + 1) || a == at(x, y - 1));
}

// A usable centre takes no clock reading and draws no random numbers. Otherwise the generator is
// reseeded from clock_, which moves on by one.
bool ZoomModel::FindSpot() {
  const int x0 = side_ / 2, y0 = side_ / 2;
  if (!Uniform(x0, y0)) {
    spot_x_ = x0;
    spot_y_ = y0;
    return true;
  }
  random_state_ = clock_++;
  for (int tries = 0; tries < 1600; ++tries) {
    // x is drawn before y, and swapping them would change the spot. On side 400 both fall in 100
    // to 299, so the 200-pixel square around the spot stays inside the canvas.
    const int x = static_cast<int>(Random(static_cast<uint32_t>(side_ / 2))) + side_ / 4;
    const int y = static_cast<int>(Random(static_cast<uint32_t>(side_ / 2))) + side_ / 4;
    if (!Uniform(x, y)) {
      spot_x_ = x;
      spot_y_ = y;
      return true;
    }
  }
  return false;
}

// The spacing of 80-bit values just above m: 2^(e - 64) for m = f * 2^e with
// f in [0.5, 1), the 64-bit significand's last place.
long double SpacingAbove(long double m) {
  // frexp gives exponent 0 for zero, which would yield 2^-64 instead of the smallest denormal.
  if (m == 0) return std::numeric_limits<long double>::denorm_min();
  int e = 0;
  std::frexp(m, &e);
  // For m = 3 = 0.75 * 2^2, e is 2 and the spacing 2^-62.
  return std::ldexp(1.0L, e - 64);
}

// Reads target_ and the steps together, so all of them must already belong to the new view. The
// larger magnitude on each axis decides, as spacing grows with magnitude.
bool ZoomModel::BeyondPrecision() const {
  const long double mx = std::max(std::fabs(target_.XLow), std::fabs(target_.XHigh));
  const long double my = std::max(std::fabs(target_.YLow), std::fabs(target_.YHigh));
  return step_x_ < 4 * SpacingAbove(mx) || step_y_ < 4 * SpacingAbove(my);
}

// Turns the finished next_ into the shown canvas, picks a spot and prepares the view half as wide.
// Runs from the constructor, after the last column of a cycle, and once more from within itself on
// a start-over.
void ZoomModel::StartZoom() {
  ++cycles_begun_;
  current_ = next_;
  screen_canvas_stale_ = true;
  next_column_ = 2;
  auto_tune_ = true;
  // Counts 0 to 5 give limits 60, 75, 90, 105, 120 and 135 with tuning off. Later cycles inherit
  // the limit in force until tuning changes it.
  if (zoom_count_ < 6) {
    max_iterations_ = zoom_count_ * 15 + 60;
    auto_tune_ = false;
  }
  ++zoom_count_;
  // Only the rectangles are reset; the toggles carry over from cycle to cycle.
  for (Narrowing& n : narrowing_) n.rect = {0, 0, side_, side_};
  // current_ now shows the old target, so shown_ must take it before target_ is halved below.
  shown_ = target_;
  if (!FindSpot()) {
    failed_ = true;
    return;
  }
  target_ = PixelRectToView(spot_y_, spot_x_, side_ / 2, side_ / 2, target_);
  step_x_ = (target_.XHigh - target_.XLow) / (side_ - 1);
  step_y_ = (target_.YHigh - target_.YLow) / (side_ - 1);
  // A first view that is already too deep is zoomed into once: starting
  // over would only lead back to it.
  const bool first_cycle = zoom_count_ == first_state_.zoom_count + 1;
  // The start-over restores zoom_count_, so the nested call counts as a first cycle and cannot
  // recurse again. clock_ is not restored, so a later search continues with fresh seeds.
  if (!first_cycle && BeyondPrecision()) {
    start_overs_.push_back(cycles_begun_);
    current_ = first_;
    next_ = first_;
    target_ = shown_ = first_state_.view;
    next_column_ = 0;
    max_iterations_ = first_state_.limit;
    auto_tune_ = true;
    zoom_count_ = first_state_.zoom_count;
    --cycles_begun_;  // the same cycle begins again
    StartZoom();
    return;
  }
  // Step begins at column 2 and fills the gap to its left, so column 0 of the new view has to be
  // counted beforehand, at even rows.
  for (int row = 0; row < side_; row += 2) {
    const Point p{target_.XLow, -(static_cast<long double>(row) * step_y_ + target_.YLow)};
    colors_[static_cast<size_t>(row / 2)] =
        static_cast<uint8_t>(ColorIndex(EscapeCount(p, max_iterations_), max_iterations_));
  }
  // next_ starts as the middle square around the spot, enlarged twofold: on side 400, columns 0
  // and 1 both read sx. The column passes overwrite it except for the last two columns, or the
  // last one on an odd side.
  const int sx = spot_x_ - side_ / 4, sy = spot_y_ - side_ / 4;
  const int sw = side_ / 2, sh = side_ / 2;
  for (int dy = 0; dy < side_; ++dy) {
    for (int dx = 0; dx < side_; ++dx) {
      next_[static_cast<size_t>(dy) * side_ + dx] =
          current_[static_cast<size_t>(sy + dy * sh / side_) * side_ + sx + dx * sw / side_];
    }
  }
}

// Clearing auto_tune_ first limits this to one attempt per cycle. If the point still reaches 1000,
// the old limit returns.
void ZoomModel::TuneIterations(Point& point, int row, int count) {
  auto_tune_ = false;
  const int saved = count;
  max_iterations_ = 1000;
  int c = EscapeCount(point, max_iterations_);
  if (c >= 1000) {
    max_iterations_ = saved;
    return;
  }
  // Walks down the column until the count drops or hits 1000, then takes the count before the last
  // one held. Counts 300, 340, 310 stop with current 340 and previous 300, so the limit becomes
  // 300.
  int current = c, previous = c, k = 0;
  do {
    previous = current;
    current = c;
    ++k;
    point.Im = -(static_cast<long double>(static_cast<int16_t>(row + k)) * step_y_ + target_.YLow);
    c = EscapeCount(point, max_iterations_);
  } while (!(current > c || c == max_iterations_));
  max_iterations_ = previous < 50 ? 50 : previous > 1000 ? 1000 : previous;
}

void ZoomModel::SetNext(int x, int y, uint8_t v) {
  if (x < 0 || y < 0 || x >= side_ || y >= side_) return;
  next_[static_cast<size_t>(y) * side_ + x] = v;
}

// Close neighbours are averaged, others counted: 100 and 106 give 103, 100 and 120 are counted.
// The bounds wrap at a byte, so for q below 8 or above 247 high falls under low and unequal values
// are counted.
uint8_t ZoomModel::PairValue(uint8_t p, uint8_t q, int col, int row) {
  if (p == q) return p;
  const int low = (q - 8) & 0xFF, high = (q + 8) & 0xFF;
  if (high >= low && p >= low && p <= high) return static_cast<uint8_t>((p + q) / 2);
  const Point point{static_cast<long double>(col) * step_x_ + target_.XLow,
                    -(static_cast<long double>(row) * step_y_ + target_.YLow)};
  return static_cast<uint8_t>(ColorIndex(EscapeCount(point, max_iterations_), max_iterations_));
}

// The edge farther from the spot moves in; at equal distances both move on
// every second call.
void ZoomModel::NarrowAxis(int spot, int& low, int& high, bool& phase) {
  // The toggle matters only at equal distances. With spot 150 in 0 to 400, high drops to 300 in
  // 100 calls; the remaining 99 calls of a 199-step cycle move both edges 49 or 50 times,
  // depending on the toggle.
  const int to_low = spot - low, to_high = high - spot;
  if (to_low > to_high) {
    ++low;
  } else if (to_low < to_high) {
    --high;
  } else if (phase) {
    ++low;
    --high;
    phase = false;
  } else {
    phase = true;
  }
}

bool ZoomModel::Step() {
  if (failed_) return false;
  for (Narrowing& n : narrowing_) {
    NarrowAxis(spot_x_, n.rect.left, n.rect.right, n.phase_x);
    NarrowAxis(spot_y_, n.rect.top, n.rect.bottom, n.phase_y);
  }
  // The canvas is copied once per cycle, and before any StartZoom below, so Screen() still
  // describes the image shown when this step ends a cycle.
  if (screen_canvas_stale_) {
    screen_.canvas = current_;
    screen_canvas_stale_ = false;
  }
  for (int c = 0; c < kPhaseCombinations; ++c) screen_.rects[c] = narrowing_[c].rect;

  const int x = next_column_;
  prev_colors_ = colors_;
  Point point{static_cast<long double>(x) * step_x_ + target_.XLow, 0};
  for (int row = 0; row < side_; row += 2) {
    point.Im = -(static_cast<long double>(row) * step_y_ + target_.YLow);
    const int n = EscapeCount(point, max_iterations_);
    if (auto_tune_ && n == max_iterations_) TuneIterations(point, row, n);
    // n was counted under the old limit. After tuning from 135 to 300 this pixel gets 270 % 255 +
    // 1 = 16, not 0.
    colors_[static_cast<size_t>(row / 2)] = static_cast<uint8_t>(ColorIndex(n, max_iterations_));
  }

  // Each counted pixel p heads a 2 x 2 block; the other three come from p paired with its right,
  // diagonal and lower neighbours.
  for (int y = 0; y < side_; y += 2) {
    const size_t i = static_cast<size_t>(y / 2);
    const uint8_t p = prev_colors_[i];
    SetNext(x - 2, y, p);
    SetNext(x - 1, y, PairValue(p, colors_[i], x - 1, y));
    // A pixel below the last row is dropped by the device, and so is its
    // computation's effect; it is skipped here only to save the work.
    if (y + 1 < side_) {
      SetNext(x - 1, y + 1, PairValue(p, colors_[i + 1], x - 1, y + 1));
      SetNext(x - 2, y + 1, PairValue(p, prev_colors_[i + 1], x - 2, y + 1));
    }
  }

  next_column_ += 2;
  // On side 400 the columns run from 2 to 398, so a cycle takes 199 steps.
  if (next_column_ >= side_) StartZoom();
  return !failed_;
}

// Maps the narrowed rectangle through shown_, the view of the canvas on screen, not target_.
// Negating Y swaps its ends: -3 to 1 is saved as -1 to 3.
SavedView ZoomModel::Save(int combination) const {
  const PixelRect& r = narrowing_[static_cast<size_t>(combination)].rect;
  const int cx = (r.right - r.left) / 2 + r.left;
  const int cy = (r.bottom - r.top) / 2 + r.top;
  const View mapped = PixelRectToView(cy, cx, r.right - r.left, r.bottom - r.top, shown_);
  SavedView saved;
  saved.view = {mapped.XLow, mapped.XHigh, -mapped.YHigh, -mapped.YLow};
  saved.width = side_;
  saved.height = side_;
  saved.iterations = max_iterations_;
  return saved;
}

std::vector<int16_t> ScreenIndices(const ScreenState& screen, int combination, int side) {
  const PixelRect& r = screen.rects[static_cast<size_t>(combination)];
  const int w = r.right - r.left, h = r.bottom - r.top;
  std::vector<int16_t> out(static_cast<size_t>(side) * side, -1);
  for (int dy = 0; dy < side; ++dy) {
    const int sy = r.top + dy * h / side;
    if (sy == side - 1 && side % 2 == 0) continue;
    for (int dx = 0; dx < side; ++dx) {
      out[static_cast<size_t>(dy) * side + dx] =
          screen.canvas[static_cast<size_t>(sy) * side + r.left + dx * w / side];
    }
  }
  return out;
}

namespace {

// The label must follow a CR LF, so the text's first line cannot match. The 5 skips CR LF and ":=
// "; a missing label reads as 0.
long double NumberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find("\r\n" + label + ":= ");
  if (at == std::string::npos) return 0;
  return std::strtold(text.c_str() + at + label.size() + 5, nullptr);
}

// A factor of 1.5 turns 0 to 4 into -1 to 5.
void Widen(long double& low, long double& high, long double factor) {
  const long double centre = low / 2 + high / 2;
  const long double half = (high / 2 - low / 2) * factor;
  low = centre - half;
  high = centre + half;
}

}  // namespace

SavedView ReadSavedView(const std::string& text) {
  SavedView f;
  f.view = {NumberAfter(text, "Low X"), NumberAfter(text, "High X"), NumberAfter(text, "Low Y"),
            NumberAfter(text, "High Y")};
  f.width = static_cast<int>(NumberAfter(text, "Width"));
  f.height = static_cast<int>(NumberAfter(text, "Height"));
  f.iterations = static_cast<int>(NumberAfter(text, "Iterations"));
  return f;
}

View PictureView(const SavedView& f, int w, int h) {
  // Row 0 shows the file's High Y.
  View v{f.view.XLow, f.view.XHigh, -f.view.YHigh, -f.view.YLow};
  // Cross products compare the shapes without division. A 640 x 480 file on side 400 gives 191121
  // and 254961, so Y widens by 639/479.
  const long long wide = static_cast<long long>(w - 1) * (f.height - 1);
  const long long tall = static_cast<long long>(h - 1) * (f.width - 1);
  if (wide > tall) Widen(v.XLow, v.XHigh, static_cast<long double>(wide) / tall);
  if (tall > wide) Widen(v.YLow, v.YHigh, static_cast<long double>(tall) / wide);
  return v;
}

// A count of 6 skips StartZoom's schedule, so the clamped limit holds until tuning.
FirstState ViewStart(const SavedView& file, int side) {
  return {PictureView(file, side, side), std::clamp(file.iterations, 50, 1000), 6};
}

// Dividing by side - 1 puts the last column on XHigh and the last row on YHigh.
std::vector<uint8_t> ViewCanvas(const FirstState& first, int side) {
  const View& v = first.view;
  const long double step_x = (v.XHigh - v.XLow) / (side - 1);
  const long double step_y = (v.YHigh - v.YLow) / (side - 1);
  std::vector<uint8_t> canvas(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const Point c{static_cast<long double>(x) * step_x + v.XLow,
                    -(static_cast<long double>(y) * step_y + v.YLow)};
      canvas[static_cast<size_t>(y) * side + x] = static_cast<uint8_t>(
          ZoomModel::ColorIndex(ZoomModel::EscapeCount(c, first.limit), first.limit));
    }
  }
  return canvas;
}

// ReadSavedView finds its numbers by these exact labels at line starts.
std::vector<std::string> ExpectedLines(const SavedView& saved) {
  return {
      "Tessavire File 1.0",
      "",
      "Name:= Fractal",
      "Fractal:= Mandelbrot",
      "Low X:= " + FixedReal(saved.view.XLow),
      "High X:= " + FixedReal(saved.view.XHigh),
      "Low Y:= " + FixedReal(saved.view.YLow),
      "High Y:= " + FixedReal(saved.view.YHigh),
      "Width:= " + std::to_string(saved.width),
      "Height:= " + std::to_string(saved.height),
      "Iterations:= " + std::to_string(saved.iterations),
      "Coloringmethod:= Periods",
      "Palette:= Normal",
      "BandWidth:= 2",
      "Generated with Quillfathom 1.1",
      "Use Tessavire 3.0 to view the image",
  };
}

}  // namespace zoom_model
