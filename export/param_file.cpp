// The parameter file writer. Every line is written and then the file's I/O
// result is tested, so a failure ends the program at the line it happened
// in; lines whose condition does not hold are left out entirely.
#include "export/param_file.h"

#include <cstdio>
#include <cstring>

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

// The count of file names is wider than the names need, so that it cannot
// wrap round to negative numbers.
std::string FirstFreeParamFile() {
  std::string path;
  for (long n = 1;; ++n) {
    path = GetSystemDirectory() + "/QFath" + (n < 10 ? "0" : "") + std::to_string(n) + ".TVR";
    if (FindFirst(path, FA_ARCHIVE) != 0) return path;
  }
}
