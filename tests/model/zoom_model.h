// An independent model of the saver's endless zoom: the cycle start with its
// spot search, the narrowing of the shown rectangle, the column and fill
// passes with the iteration-limit tuning, and the view that F5 saves. It
// keeps the canvases as plain index arrays and shares no code with the
// program, so the program's saved files can be checked against it digit for
// digit.
//
// Once a new view's pixel step falls below four units in the last place of
// its largest coordinate, the model starts over from the first image with
// the first zoom state, as the program must.
//
// The model leaves the starting values of the two narrowing toggles open:
// they change only which rectangle is on the screen in mid-cycle, so it
// narrows four rectangles side by side, one per combination.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zoom_model {

struct View {
  long double XLow, XHigh, YLow, YHigh;
};

struct Point {
  long double Re, Im;
};

struct PixelRect {
  int left, top, right, bottom;
};

// One combination of starting toggles and the rectangle it leads to.
struct Narrowing {
  bool phase_x = false, phase_y = false;
  PixelRect rect{};
};

// The four combinations, in the order (x, y) = (0,0), (0,1), (1,0), (1,1).
constexpr int kPhaseCombinations = 4;

// What the last step put on the screen: the canvas it showed and, per
// combination, the rectangle of it that was stretched over the canvas area.
struct ScreenState {
  std::vector<uint8_t> canvas;
  std::array<PixelRect, kPhaseCombinations> rects{};
};

// Parameter file contents of one save, lines without their ends.
struct SavedView {
  View view;  // X real parts, Y imaginary parts, lower first
  int width, height, iterations;
};

// Where a run starts and, once 80 bits run out, starts over: by default the
// start picture's view at limit 50 before the first scheduled cycle.
struct FirstState {
  View view{-4.0L, 2.0L, -3.0L, 3.0L};  // Y the negated imaginary part
  int limit = 50;
  int zoom_count = 0;  // 6: the scheduled cycles are deemed done, tuning is on
};

class ZoomModel {
 public:
  // canvas: the first image, side x side indices, showing first.view.
  // seed: the first clock reading; each later seeding reads one more.
  ZoomModel(int side, std::vector<uint8_t> first_canvas, uint64_t seed, FirstState first = {});

  // One idle step. False once the spot search has given up (the program
  // ends there; no further steps run).
  bool Step();

  bool Failed() const { return failed_; }
  SavedView Save(int combination) const;
  // Valid once a step has run.
  const ScreenState& Screen() const { return screen_; }
  int MaxIterations() const { return max_iterations_; }
  int ZoomCount() const { return zoom_count_; }
  // Cycles begun so far, start-overs not undoing any; the first is 1.
  int CyclesBegun() const { return cycles_begun_; }
  // The cycles (counted as CyclesBegun counts them) that began as a
  // start-over, in order.
  const std::vector<int>& StartOvers() const { return start_overs_; }
  // The last view computed, and its steps.
  View Target() const { return target_; }
  long double StepX() const { return step_x_; }
  long double StepY() const { return step_y_; }

  // Exposed for the model's own checks of the core rules.
  static int EscapeCount(Point c, int limit);
  static int ColorIndex(int count, int limit);
  View PixelRectToView(int centre_row, int centre_column, int width, int height,
                       View source) const;

 private:
  void StartZoom();
  bool FindSpot();
  bool Uniform(int x, int y) const;
  uint32_t Random(uint32_t n);
  void TuneIterations(Point& point, int row, int count);
  uint8_t PairValue(uint8_t p, uint8_t q, int col, int row);
  void SetNext(int x, int y, uint8_t v);
  static void NarrowAxis(int spot, int& low, int& high, bool& phase);

  bool BeyondPrecision() const;

  int side_;
  std::vector<uint8_t> first_, current_, next_;
  FirstState first_state_;
  View target_, shown_;
  long double step_x_ = 0, step_y_ = 0;
  int next_column_ = 0;
  int spot_x_ = 0, spot_y_ = 0;
  int max_iterations_;
  bool auto_tune_ = true;
  int zoom_count_;
  std::array<Narrowing, kPhaseCombinations> narrowing_{};
  std::array<uint8_t, 501> prev_colors_{}, colors_{};
  uint64_t clock_;
  uint64_t random_state_ = 0;
  bool failed_ = false;
  ScreenState screen_;
  bool screen_canvas_stale_ = true;
  int cycles_begun_ = 0;
  std::vector<int> start_overs_;
};

// The distance from m to the next larger 80-bit value (m >= 0).
long double SpacingAbove(long double m);

// The canvas area of the screen, side x side palette indices, as the stretch
// of the shown rectangle over it gives them; -1 where the picture shows the
// last canvas row of an even side, whose value depends on a column-buffer
// entry that no pass writes and whose start the model does not fix.
std::vector<int16_t> ScreenIndices(const ScreenState& screen, int combination, int side);

// The numbers of a parameter file's text as the save writes it.
SavedView ReadSavedView(const std::string& text);

// The engine's view (Y the negated imaginary part) of a w x h picture of a
// saved view: the README's rule widens it about its centre along one axis
// when the shapes differ, so that pixels stay square.
View PictureView(const SavedView& file, int w, int h);

// A run started from a saved view on a side x side canvas: that view at the
// file's limit kept within 50 ... 1000, tuning on from the first cycle; and
// its first image, every pixel counted.
FirstState ViewStart(const SavedView& file, int side);
std::vector<uint8_t> ViewCanvas(const FirstState& first, int side);

// The whole file text as the program writes it, lines joined by CR LF; the
// model does not fix the two closing lines, which are checked by shape.
std::vector<std::string> ExpectedLines(const SavedView& saved);

}  // namespace zoom_model
