// The parameter file reader. Only the lines a render needs carry values it
// takes; the others are checked for their label alone, so that a file is
// refused for what is wrong in it and not for what it describes beyond the
// picture (colouring, palette, trailer). Numbers are read with strtold,
// which rounds the decimal text correctly to the nearest 80-bit value.
#include "export/param_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/services/file_io.h"

namespace {

constexpr const char* kFirstLine = "Tessavire File 1.0";
// An F5 file is well under a kilobyte; anything this large is no such file.
constexpr size_t kLargestFile = 1 << 16;
constexpr UINT kReadPiece = 1 << 14;  // the file calls count in 16 bits
// The fixed form has at most 40 characters; longer numbers are refused
// before strtold sees them.
constexpr size_t kLongestNumber = 80;

// The labels in the order the save writes them. The required ones carry
// what a render needs; Fractal is checked to be Mandelbrot.
struct Label {
  const char* name;
  bool required;
};
constexpr Label kLabels[] = {
    {"Name", false},       {"Fractal", false},    {"Low X", true},          {"High X", true},
    {"Low Y", true},       {"High Y", true},      {"Width", true},          {"Height", true},
    {"Constant", false},   {"Iterations", true},  {"Coloringmethod", false}, {"Color 1", false},
    {"Color 2", false},    {"Color 3", false},    {"Palette", false},       {"BandWidth", false},
    {"Centre X", false},   {"Centre Y", false},   {"Span X", false},        {"Span Y", false},
};
// The first of the deep view's four lines; all four or none.
constexpr int kFirstDeepLabel = 16;
constexpr int kDeepLabels = 4;
constexpr int64_t kLargestShallowLimit = 32767;
constexpr int64_t kLargestLimit = 2147483647;
constexpr int kLabelCount = sizeof kLabels / sizeof kLabels[0];

int LabelIndex(std::string_view name) {
  for (int i = 0; i < kLabelCount; ++i) {
    if (name == kLabels[i].name) return i;
  }
  return -1;
}

// A text as the message shows it: quoted, control characters as \xNN, cut
// after 40 characters so that a damaged line cannot flood the message.
std::string Shown(std::string_view text) {
  std::string shown = "\"";
  size_t count = 0;
  for (const char c : text) {
    if (++count > 40) {
      shown += "...";
      break;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[u >> 4];
      shown += kHex[u & 15];
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Past -?digits(.digits)? at the start of text; 0 if there is none.
size_t DecimalLength(std::string_view text) {
  size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  const size_t intStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == intStart) return 0;
  if (i < text.size() && text[i] == '.') {
    const size_t fracStart = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == fracStart) return 0;
  }
  return i;
}

bool IsDecimal(std::string_view text) {
  return !text.empty() && DecimalLength(text) == text.size();
}

// -?digits(.digits)?, as the fixed and trimmed forms write reals.
bool ParseReal(std::string_view text, long double& value) {
  if (text.size() > kLongestNumber || !IsDecimal(text)) return false;
  const std::string copy(text);
  errno = 0;
  value = std::strtold(copy.c_str(), nullptr);
  return std::isfinite(value);
}

// A span as the deep lines write it, 1.23456789012345678901e-40: a decimal,
// "e", a signed exponent; finite and above 0.
bool ParseSpan(std::string_view text, long double& value) {
  if (text.size() > kLongestNumber) return false;
  size_t i = DecimalLength(text);
  if (i == 0 || i == text.size() || text[i] != 'e') return false;
  ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const size_t digits = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == digits || i != text.size()) return false;
  const std::string copy(text);
  value = std::strtold(copy.c_str(), nullptr);
  return std::isfinite(value) && value > 0;
}

// -?digits, at most 10 of them.
bool ParseInteger(std::string_view text, int64_t& value) {
  size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  if (i == text.size() || text.size() - i > 10) return false;
  value = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return false;
    value = value * 10 + (text[i] - '0');
  }
  if (text[0] == '-') value = -value;
  return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t at = 0;
  for (;;) {
    const size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? end : end - at);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (end == std::string_view::npos) return lines;
    at = end + 1;
  }
}

class Reader {
 public:
  Reader(SavedView& saved, ParamReadError& error) : saved_(saved), error_(error) {}

  bool Parse(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    // A file that ends in a line end has nothing on the line after it.
    size_t count = lines.size();
    if (count > 1 && lines.back().empty()) --count;
    if (lines[0] != kFirstLine) {
      return Fail(1, "not a parameter file: the first line is not " + Shown(kFirstLine));
    }
    for (size_t i = 1; i < count; ++i) {
      line_ = static_cast<int>(i + 1);
      if (!TakeLine(lines[i])) return false;
    }
    for (int i = 0; i < kLabelCount; ++i) {
      if (kLabels[i].required && !seen_[i]) {
        return Fail(static_cast<int>(count) + 1,
                    Shown(kLabels[i].name) + " missing at the end of the file");
      }
    }
    int deepSeen = 0;
    for (int i = kFirstDeepLabel; i < kFirstDeepLabel + kDeepLabels; ++i) deepSeen += seen_[i];
    if (deepSeen != 0 && deepSeen != kDeepLabels) {
      for (int i = kFirstDeepLabel; i < kFirstDeepLabel + kDeepLabels; ++i) {
        if (!seen_[i]) {
          return Fail(static_cast<int>(count) + 1,
                      Shown(kLabels[i].name) + " missing at the end of the file");
        }
      }
    }
    // A deep view's bounds are only the nearest 18-decimal numbers, which
    // may be equal but never the wrong way round; its limit may exceed 16
    // bits.
    if (deepSeen != 0) {
      if (reversedLine_ != 0) return Fail(reversedLine_, reversedProblem_);
      return TakeLimit(kLargestLimit) && TakeDeepView() && BoundsAgree();
    }
    if (boundsLine_ != 0) return Fail(boundsLine_, boundsProblem_);
    return TakeLimit(kLargestShallowLimit);
  }

 private:
  bool Fail(int line, std::string what) {
    error_.Line = line;
    error_.What = std::move(what);
    return false;
  }
  bool Fail(std::string what) { return Fail(line_, std::move(what)); }

  // The limit within the range of the file's kind, known once every line
  // is read.
  bool TakeLimit(int64_t largest) {
    if (iterations_ < 2 || iterations_ > largest) {
      return Fail(iterationsLine_, "\"Iterations\" " + std::to_string(iterations_) +
                                       " is outside 2 ... " + std::to_string(largest));
    }
    saved_.Iterations = static_cast<int32_t>(iterations_);
    return true;
  }

  // The bounds of a deep file are its centre and spans in the fixed form's
  // 18 decimals: the centre lies within them, and each span is High minus
  // Low, both to that rounding (and the centre to a pixel's step besides).
  // Lines that disagree beyond it make a damaged file, which is refused
  // rather than drawn by whichever line happens to win.
  bool BoundsAgree() {
    const DeepView& view = *saved_.Deep;
    const ViewRect& bounds = saved_.View;
    return AxisAgrees(view.CentreX.ToLongDouble(), bounds.XLow, bounds.XHigh, spanX_,
                      saved_.Width, "X", centreXLine_, spanXLine_) &&
           AxisAgrees(view.CentreY.ToLongDouble(), bounds.YLow, bounds.YHigh, spanY_,
                      saved_.Height, "Y", centreYLine_, spanYLine_);
  }

  bool AxisAgrees(long double centre, long double low, long double high, long double span,
                  int32_t pixels, const std::string& axis, int centreLine, int spanLine) {
    // The fixed form's last decimal, or its eighteenth digit where that
    // comes first.
    const long double unit = std::max(1e-18L, std::max(std::fabs(low), std::fabs(high)) * 1e-17L);
    const long double step = span / (pixels - 1);
    if (!(centre >= low - unit - step && centre <= high + unit + step)) {
      return Fail(centreLine, "\"Centre " + axis + "\" lies outside Low " + axis + " ... High " +
                                  axis);
    }
    if (!(std::fabs(span - (high - low)) <= 2 * unit)) {
      return Fail(spanLine, "\"Span " + axis + "\" is not High " + axis + " minus Low " + axis);
    }
    return true;
  }

  // The centre at the precision the finer of the two pixel steps needs.
  bool TakeDeepView() {
    const long double step = std::min(spanX_ / (saved_.Width - 1), spanY_ / (saved_.Height - 1));
    const mpfr_prec_t bits = BitsForStep(step) + kGuardBits;
    DeepView& view = saved_.Deep.emplace();
    view.CentreX = BigReal(0, bits);
    view.CentreY = BigReal(0, bits);
    if (!view.CentreX.Parse(centreX_)) {
      return Fail(centreXLine_, "\"Centre X\" is not a number: " + Shown(centreX_));
    }
    if (!view.CentreY.Parse(centreY_)) {
      return Fail(centreYLine_, "\"Centre Y\" is not a number: " + Shown(centreY_));
    }
    view.SpanX = spanX_;
    view.SpanY = spanY_;
    return true;
  }

  // Lines without ":=" (the empty line, the trailer, parameter lines) say
  // nothing a render needs.
  bool TakeLine(std::string_view line) {
    const size_t mark = line.find(":=");
    if (mark == std::string_view::npos) return true;
    const std::string_view name = line.substr(0, mark);
    std::string_view value = line.substr(mark + 2);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    const int label = LabelIndex(name);
    if (label < 0) return Fail("unknown label " + Shown(name));
    if (seen_[label]) return Fail("repeated label " + Shown(name));
    for (int i = 0; i < label; ++i) {
      if (kLabels[i].required && !seen_[i]) {
        return Fail(Shown(kLabels[i].name) + " missing before " + Shown(name));
      }
    }
    seen_[label] = true;
    return TakeValue(name, value);
  }

  bool Real(std::string_view name, std::string_view value, long double& out) {
    if (ParseReal(value, out)) return true;
    return Fail(Shown(name) + " is not a number: " + Shown(value));
  }

  bool Integer(std::string_view name, std::string_view value, int64_t& out) {
    if (ParseInteger(value, out)) return true;
    return Fail(Shown(name) + " is not a whole number: " + Shown(value));
  }

  bool TakeValue(std::string_view name, std::string_view value) {
    if (name == "Fractal") {
      if (value == "Mandelbrot") return true;
      return Fail("the fractal " + Shown(value) + " cannot be rendered, only \"Mandelbrot\"");
    }
    if (name == "Low X") return Real(name, value, lowX_);
    if (name == "Low Y") return Real(name, value, lowY_);
    if (name == "High X" || name == "High Y") {
      long double high;
      if (!Real(name, value, high)) return false;
      const bool x = name == "High X";
      const long double low = x ? lowX_ : lowY_;
      if (!(low < high) && boundsLine_ == 0) {
        boundsLine_ = line_;
        boundsProblem_ = std::string(x ? "Low X" : "Low Y") + " is not below " + Shown(name);
      }
      if (high < low && reversedLine_ == 0) {
        reversedLine_ = line_;
        reversedProblem_ = std::string(x ? "Low X" : "Low Y") + " is above " + Shown(name);
      }
      // The file holds imaginary parts, lower first; the engine's Y is their
      // negation, top row first, so the bounds change places.
      if (x) {
        saved_.View.XLow = lowX_;
        saved_.View.XHigh = high;
      } else {
        saved_.View.YLow = -high;
        saved_.View.YHigh = -lowY_;
      }
      return true;
    }
    if (name == "Width") return Integer(name, value, width_);
    if (name == "Height") {
      int64_t height;
      if (!Integer(name, value, height)) return false;
      const std::string problem = PictureSizeProblem(width_, height);
      if (!problem.empty()) return Fail(problem);
      saved_.Width = static_cast<int32_t>(width_);
      saved_.Height = static_cast<int32_t>(height);
      return true;
    }
    if (name == "Iterations") {
      int64_t limit;
      if (!Integer(name, value, limit)) return false;
      // Its range is the file's kind's, known at the end.
      iterationsLine_ = line_;
      iterations_ = limit;
      return true;
    }
    if (name == "Centre X" || name == "Centre Y") {
      if (!IsDecimal(value)) return Fail(Shown(name) + " is not a number: " + Shown(value));
      if (name == "Centre X") {
        centreX_ = value;
        centreXLine_ = line_;
      } else {
        // The file's Y is the imaginary part, the engine's its negation.
        centreYLine_ = line_;
        std::string& y = centreY_;
        y.clear();
        if (value[0] == '-') {
          y.append(value.substr(1));
        } else {
          y.push_back('-');
          y.append(value);
        }
      }
      return true;
    }
    if (name == "Span X" || name == "Span Y") {
      long double& span = name == "Span X" ? spanX_ : spanY_;
      (name == "Span X" ? spanXLine_ : spanYLine_) = line_;
      if (ParseSpan(value, span)) return true;
      return Fail(Shown(name) + " is not a span above 0: " + Shown(value));
    }
    return true;
  }

  SavedView& saved_;
  ParamReadError& error_;
  bool seen_[kLabelCount] = {};
  int line_ = 1;
  long double lowX_ = 0, lowY_ = 0;
  int64_t width_ = 0;
  // Where a shallow file's bounds or limit are at fault, once it is known
  // that the file has no deep lines.
  int boundsLine_ = 0;
  std::string boundsProblem_;
  int reversedLine_ = 0;
  std::string reversedProblem_;
  int iterationsLine_ = 0;
  int64_t iterations_ = 0;
  // The deep lines: the centre's decimals (Y on the engine's axis) and
  // where they stand, the spans.
  std::string centreX_, centreY_;
  int centreXLine_ = 0, centreYLine_ = 0;
  long double spanX_ = 0, spanY_ = 0;
  int spanXLine_ = 0, spanYLine_ = 0;
};

}  // namespace

bool ParseParamText(std::string_view text, SavedView& saved, ParamReadError& error) {
  SavedView read;
  if (!Reader(read, error).Parse(text)) return false;
  saved = std::move(read);
  return true;
}

bool ReadParamFile(const std::string& path, SavedView& saved, std::string& message) {
  const HFILE file = _lopen(path.c_str(), OF_READ);
  if (file == HFILE_ERROR) {
    message = path + ": cannot be opened: " + OpenErrorText(errno);
    return false;
  }
  std::string text;
  char piece[kReadPiece];
  for (;;) {
    const UINT got = _lread(file, piece, kReadPiece);
    if (got == static_cast<UINT>(-1)) {
      message = path + ": cannot be read: " + std::strerror(errno);
      _lclose(file);
      return false;
    }
    text.append(piece, got);
    if (text.size() > kLargestFile) {
      message = path + ": not a parameter file: larger than 64 KiB";
      _lclose(file);
      return false;
    }
    if (got < kReadPiece) break;
  }
  _lclose(file);
  ParamReadError error;
  if (ParseParamText(text, saved, error)) return true;
  message = path + ": line " + std::to_string(error.Line) + ": " + error.What;
  return false;
}
