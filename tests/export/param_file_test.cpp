// What a parameter file holds: the default record byte for byte, and the
// lines that only some records have.
#include <gtest/gtest.h>

#include "tests/export/param_file_fixture.h"

namespace {

using ParamFile = ScratchDirectory;

const char* const kTrailer3 = "For further information visit the Quillfathom home page at:";
const char* const kTrailer4 = "https://quillfathom.example.org/";

// The expected text is spelled out instead of being built from DefaultParams, so a change in the
// defaults and a change in the writer's format both fail the comparison.
std::string DefaultText() {
  return JoinLines({"Tessavire File 1.0", "", "Name:= Fractal", "Fractal:= Mandelbrot",
                    "Low X:= -2.000000000000000000", "High X:= 2.000000000000000000",
                    "Low Y:= -2.000000000000000000", "High Y:= 2.000000000000000000",
                    "Width:= 300", "Height:= 300", "Iterations:= 50", "Coloringmethod:= Normal",
                    "Palette:= Normal", "BandWidth:= 10", "Generated with Quillfathom 1.1",
                    "Use Tessavire 3.0 to view the image", kTrailer3, kTrailer4});
}

// The text between the line that starts with `from` and the trailer.
std::string LinesBetween(const std::string& text, const std::string& from) {
  // The search is not tied to the start of a line: the first place where `from` occurs counts. A
  // caller must pass a text that occurs nowhere earlier in the file.
  const size_t begin = text.find(from);
  const size_t end = text.find("Generated with");
  // The placeholder equals no expected text, so a lost marker shows up as a readable mismatch.
  // Without this check substr would throw when `begin` is npos.
  if (begin == std::string::npos || end == std::string::npos) return "(missing)";
  // The CR LF before the trailer stays in the result, so the expected texts end in one.
  return text.substr(begin, end - begin);
}

TEST_F(ParamFile, DefaultRecordIsTheEighteenLines) {
  const std::string text = WrittenText(DefaultParams);
  EXPECT_EQ(text, DefaultText());
  EXPECT_EQ(text.back(), '/');
}

TEST_F(ParamFile, ReplacesALongerFileOfTheSameName) {
  const std::string path = PathOf("QFath01.TVR");
  {
    // The inner block closes the stream, so all 4096 bytes are in the file before the writer opens
    // it. The default text is much shorter, and a writer that did not truncate would leave a tail
    // of x behind it.
    std::ofstream old(path, std::ios::binary);
    old << std::string(4096, 'x');
  }
  WriteParamFile(path, DefaultParams);
  EXPECT_EQ(ReadWholeFile(path), DefaultText());
}

TEST_F(ParamFile, BandsCarryTheColoursAndFireDropsPaletteAndBandWidth) {
  ParamRecord record = DefaultParams;
  record.ColoringMethod = 3;
  record.Color3 = -5;
  EXPECT_EQ(LinesBetween(WrittenText(record), "Coloringmethod"),
            "Coloringmethod:= Bands\r\nColor 1:= 16777216\r\nColor 2:= 16777216\r\n"
            "Color 3:= -5\r\nPalette:= Normal\r\nBandWidth:= 10\r\n");

  // Only the third colour changes here. The line goes away at -1 but was written at -5, so it is
  // not the sign that drops it.
  record.Color3 = -1;
  EXPECT_EQ(LinesBetween(WrittenText(record), "Coloringmethod"),
            "Coloringmethod:= Bands\r\nColor 1:= 16777216\r\nColor 2:= 16777216\r\n"
            "Palette:= Normal\r\nBandWidth:= 10\r\n");

  // The colours set above are still in the record; the method alone decides which lines appear.
  record.ColoringMethod = 5;
  EXPECT_EQ(LinesBetween(WrittenText(record), "Coloringmethod"), "Coloringmethod:= Fire!\r\n");

  record.ColoringMethod = 4;
  EXPECT_EQ(LinesBetween(WrittenText(record), "Coloringmethod"),
            "Coloringmethod:= B&W\r\nPalette:= Normal\r\nBandWidth:= 10\r\n");
}

TEST_F(ParamFile, ParameterLinesInOrderBeforeTheIterations) {
  ParamRecord record = DefaultParams;
  // The separator is a plus even before a negative imaginary part, which gives "0.25 + -0.5i".
  record.Param1 = {0.25L, -0.5L};
  SetText(record.Param1Name, "c");
  // One part other than zero is enough for the line, and the real part then keeps its minus sign.
  // Param2Name stays empty, which leaves nothing between "Parameter 2: " and the equals sign.
  record.Param2 = {-0.0L, 2.0L};
  record.Param3 = -7;
  SetText(record.Param3Name, "n");
  // The byte B4 must reach the file unconverted. The escape ends before the "s", which is no
  // hexadecimal digit.
  SetText(record.Param4, "Fire\xB4s end");
  record.Constant = {0, 1};
  EXPECT_EQ(LinesBetween(WrittenText(record), "Height"),
            "Height:= 300\r\n"
            "Parameter 1: c= 0.25 + -0.5i\r\n"
            "Parameter 2: = -0.0 + 2.0i\r\n"
            "Parameter 3: n= -7\r\n"
            "Parameter 4: = Fire\xB4s end\r\n"
            "Constant:= 0.0 + 1.0i\r\n"
            "Iterations:= 50\r\nColoringmethod:= Normal\r\nPalette:= Normal\r\nBandWidth:= 10\r\n");
}

TEST_F(ParamFile, ZeroParametersWriteNoLine) {
  // Negative zero compares equal to zero; the names alone write nothing.
  ParamRecord record = DefaultParams;
  record.Param1 = {-0.0L, 0.0L};
  record.Param2 = {0.0L, -0.0L};
  record.Constant = {-0.0L, -0.0L};
  SetText(record.Param1Name, "c");
  SetText(record.Param3Name, "n");
  SetText(record.Param4Name, "s");
  EXPECT_EQ(WrittenText(record), DefaultText());
}

TEST_F(ParamFile, FieldsAsWritten) {
  ParamRecord record = DefaultParams;
  record.FractalKind = 3;
  SetText(record.Name, "Seahorse valley");
  // The order is XLow, XHigh, YLow, YHigh. Low Y is above High Y here, and the width below is
  // negative: the writer puts down what it is given, and it is the reader that refuses such
  // values.
  record.View = {-0.75L, -0.5L, 1.0L / 3, 0.1L};
  record.Width = -1;
  record.Height = 1000;
  record.Iterations = 135;
  SetText(record.PaletteName, "");
  const std::string text = WrittenText(record);
  EXPECT_EQ(LinesBetween(text, "Name"),
            "Name:= Seahorse valley\r\nFractal:= Populate\r\n"
            "Low X:= -0.750000000000000000\r\nHigh X:= -0.500000000000000000\r\n"
            "Low Y:= 0.333333333333333333\r\nHigh Y:= 0.100000000000000000\r\n"
            "Width:= -1\r\nHeight:= 1000\r\nIterations:= 135\r\n"
            "Coloringmethod:= Normal\r\nPalette:= \r\nBandWidth:= 10\r\n");
}

TEST_F(ParamFile, KindAndMethodOutsideTheirTablesAreWrittenAsNumbers) {
  ParamRecord record = DefaultParams;
  record.FractalKind = -1;
  record.ColoringMethod = 9;
  const std::string text = WrittenText(record);
  EXPECT_NE(text.find("\r\nFractal:= -1\r\n"), std::string::npos);
  // Palette has to follow directly, so an unknown method writes no colour lines but keeps the
  // palette.
  EXPECT_NE(text.find("\r\nColoringmethod:= 9\r\nPalette:= Normal\r\n"), std::string::npos);
}

TEST(ParamRecord, SetTextKeepsTheCapacity) {
  ParamRecord record = DefaultParams;
  // The 22 characters are cut to the first 14, and the comparison as a C string also needs the
  // terminator to be in place.
  SetText(record.Param1Name, "a name of twenty chars");
  EXPECT_STREQ(record.Param1Name, "a name of twen");
  EXPECT_STREQ(DefaultParams.Name, "Fractal");
}

}  // namespace
