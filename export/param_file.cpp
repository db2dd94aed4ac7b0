// The parameter file writer, and the parameter file as the program's format
// of saved views. Every line is written and then the file's I/O result is
// tested, so a failure ends the program at the line it happened in; lines
// whose condition does not hold are left out entirely.
#include "export/param_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "export/param_reader.h"
#include "export/real_format.h"
#include "platform/services/runtime_error.h"
#include "platform/services/services.h"
#include "platform/services/text_file.h"

namespace {

constexpr const char* kTrailerLines[] = {
    "Generated with Quillfathom 1.1",
    "Use Tessavire 3.0 to view the image",
    "For further information visit the Quillfathom home page at:",
};
constexpr const char* kHomePage = "https://quillfathom.example.org/";

// A kind or method outside its table is written as its number, so that a
// bad record never reads past a table.
std::string FractalKindText(int8_t kind) {
  if (kind >= 0 && kind < kFractalKindCount) return FractalKindNames[kind];
  return std::to_string(kind);
}

std::string ColoringMethodText(int16_t method) {
  if (method >= 1 && method <= kColoringMethodCount) return ColoringMethodNames[method];
  return std::to_string(method);
}

std::string ComplexText(const ComplexPoint& point) {
  return FormatTrimmedReal(point.Re) + " + " + FormatTrimmedReal(point.Im) + "i";
}

// A text field up to its terminating zero, or to its end if it has none.
template <size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// 21 significant digits with an exponent: 1.23456789012345678901e-40.
std::string FormatSpan(long double span) {
  char text[48];
  std::snprintf(text, sizeof text, "%.20Le", span);
  return text;
}

bool IsZero(const ComplexPoint& point) { return point.Re == 0 && point.Im == 0; }

class ParamFileWriter {
 public:
  explicit ParamFileWriter(const std::string& path) {
    file_.Rewrite(path);
    Check();
  }

  void Line(const std::string& text) {
    file_.WriteLine(text);
    Check();
  }

  void LastLine(const std::string& text) {
    file_.Write(text);
    Check();
  }

  void Close() {
    file_.Close();
    Check();
  }

 private:
  void Check() {
    if (const int number = file_.IOResult()) {
      RunTimeError(number, kParamFileErrorSegment, checks_);
    }
    ++checks_;
  }

  TextFile file_;
  uint16_t checks_ = 0;
};

}  // namespace

void WriteParamFile(const std::string& path, const ParamRecord& record) {
  ParamFileWriter file(path);
  file.Line("Tessavire File 1.0");
  file.Line("");
  file.Line("Name:= " + Text(record.Name));
  file.Line("Fractal:= " + FractalKindText(record.FractalKind));
  file.Line("Low X:= " + FormatFixedReal(record.View.XLow));
  file.Line("High X:= " + FormatFixedReal(record.View.XHigh));
  file.Line("Low Y:= " + FormatFixedReal(record.View.YLow));
  file.Line("High Y:= " + FormatFixedReal(record.View.YHigh));
  file.Line("Width:= " + std::to_string(record.Width));
  file.Line("Height:= " + std::to_string(record.Height));
  if (!IsZero(record.Param1)) {
    file.Line("Parameter 1: " + Text(record.Param1Name) + "= " + ComplexText(record.Param1));
  }
  if (!IsZero(record.Param2)) {
    file.Line("Parameter 2: " + Text(record.Param2Name) + "= " + ComplexText(record.Param2));
  }
  if (record.Param3 != 0) {
    file.Line("Parameter 3: " + Text(record.Param3Name) + "= " +
              std::to_string(record.Param3));
  }
  if (record.Param4[0] != '\0') {
    file.Line("Parameter 4: " + Text(record.Param4Name) + "= " + Text(record.Param4));
  }
  if (!IsZero(record.Constant)) file.Line("Constant:= " + ComplexText(record.Constant));
  file.Line("Iterations:= " + std::to_string(record.Iterations));
  file.Line("Coloringmethod:= " + ColoringMethodText(record.ColoringMethod));
  if (record.ColoringMethod == kColoringBands) {
    file.Line("Color 1:= " + std::to_string(record.Color1));
    file.Line("Color 2:= " + std::to_string(record.Color2));
    if (record.Color3 != -1) file.Line("Color 3:= " + std::to_string(record.Color3));
  }
  if (record.ColoringMethod != kColoringFire) {
    file.Line("Palette:= " + Text(record.PaletteName));
    file.Line("BandWidth:= " + std::to_string(record.BandWidth));
  }
  if (!record.CentreX.empty()) {
    file.Line("Centre X:= " + record.CentreX);
    file.Line("Centre Y:= " + record.CentreY);
    file.Line("Span X:= " + FormatSpan(record.SpanX));
    file.Line("Span Y:= " + FormatSpan(record.SpanY));
  }
  for (const char* line : kTrailerLines) file.Line(line);
  file.LastLine(kHomePage);
  file.Close();
}

namespace {

// Decimals that place a value within a thousandth of `step`.
int DecimalsFor(long double step) {
  return std::max(1, static_cast<int>(std::ceil(3 - std::log10(std::fabs(step)))));
}

// The record of `view`: the default picture with its bounds, size and
// limit, coloured by periods, and a deep view's centre placed within a
// thousandth of a pixel step.
ParamRecord RecordOfView(const SavedView& view) {
  ParamRecord record = DefaultParams;
  // The engine's Y is the negated imaginary part; the viewer wants the
  // imaginary part itself, lower bound first.
  record.View = {view.View.XLow, view.View.XHigh, -view.View.YHigh, -view.View.YLow};
  record.Width = view.Width;
  record.Height = view.Height;
  record.ColoringMethod = 2;
  record.BandWidth = 2;
  record.Iterations = view.Iterations;
  if (const std::optional<DeepView>& deep = view.Deep) {
    record.CentreX = deep->CentreX.Decimal(DecimalsFor(deep->SpanX / (view.Width - 1)));
    BigReal imaginary = deep->CentreY;
    mpfr_neg(imaginary.get(), imaginary.get(), MPFR_RNDN);
    record.CentreY = imaginary.Decimal(DecimalsFor(deep->SpanY / (view.Height - 1)));
    record.SpanX = deep->SpanX;
    record.SpanY = deep->SpanY;
  }
  return record;
}

class ParamFiles final : public SavedViewFormat {
 public:
  void Write(const std::string& path, const SavedView& view) const override {
    WriteParamFile(path, RecordOfView(view));
  }

  bool Read(const std::string& path, SavedView& view, std::string& message) const override {
    return ReadParamFile(path, view, message);
  }

  // The count of file names is wider than the names need, so that it
  // cannot wrap round to negative numbers.
  std::string FirstFreePath() const override {
    std::string path;
    for (long n = 1;; ++n) {
      path = GetSystemDirectory() + "/QFath" + (n < 10 ? "0" : "") + std::to_string(n) + ".TVR";
      if (FindFirst(path, FA_ARCHIVE) != 0) return path;
    }
  }
};

}  // namespace

const SavedViewFormat& SavedViewFiles() {
  static const ParamFiles files;
  return files;
}
