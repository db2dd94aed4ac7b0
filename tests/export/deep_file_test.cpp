// A deep view saved and read back: every line of the 80-bit format, then the
// centre and spans, which bring the view back within a thousandth of a
// pixel step where the bounds alone no longer tell its edges apart.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "export/param_file.h"
#include "export/param_reader.h"
#include "tests/export/param_file_fixture.h"
#include "tests/support/whole_file.h"

namespace {

using DeepFile = ScratchDirectory;

constexpr const char* kCentreX =
    "-0.74364388703715870475219150611477537133789746370284396712941634";
constexpr const char* kCentreY =  // the engine's axis: the file shows +0.1318...i
    "-0.13182590420533010915378404696328244520224178706226734883014920";

DeepView ViewAt(long double span) {
  DeepView view;
  view.CentreX = BigReal(0, BitsForStep(span));
  view.CentreY = BigReal(0, BitsForStep(span));
  EXPECT_TRUE(view.CentreX.Parse(kCentreX));
  EXPECT_TRUE(view.CentreY.Parse(kCentreY));
  view.SpanX = span;
  view.SpanY = span * 0.75L;
  return view;
}

TEST_F(DeepFile, WrittenReadAndPlacedAgain) {
  for (const long double span : {3.0e-20L, 1.2345678901234567890123e-150L, 7.5e-2000L}) {
    const DeepView view = ViewAt(span);
    const long double stepX = view.SpanX / 799, stepY = view.SpanY / 599;
    const SavedView written{NearestViewRect(view), view, 800, 600, 123456};
    const std::string path = PathOf("QFath01.TVR");
    SavedViewFiles().Write(path, written);

    const std::string text = ReadWholeFile(path);
    const std::regex deepLines(
        "\r\nIterations:= 123456\r\n[^]*BandWidth:= 2\r\n"
        "Centre X:= -0\\.7436438870[0-9]+\r\nCentre Y:= 0\\.131825904[0-9]+\r\n"
        "Span X:= [1-9]\\.[0-9]{20}e-[0-9]+\r\nSpan Y:= [1-9]\\.[0-9]{20}e-[0-9]+\r\n"
        "Generated with");
    EXPECT_TRUE(std::regex_search(text, deepLines)) << text;

    SavedView saved;
    std::string message;
    ASSERT_TRUE(SavedViewFiles().Read(path, saved, message)) << message;
    EXPECT_EQ(saved.Iterations, 123456);
    ASSERT_TRUE(saved.Deep);
    const DeepView& back = *saved.Deep;
    EXPECT_EQ(back.SpanX, view.SpanX);
    EXPECT_EQ(back.SpanY, view.SpanY);
    EXPECT_LT(std::fabs(Difference(back.CentreX, view.CentreX)), stepX / 1000);
    EXPECT_LT(std::fabs(Difference(back.CentreY, view.CentreY)), stepY / 1000);
  }
}

TEST_F(DeepFile, AFileWithoutTheDeepLinesHasNoDeepView) {
  const std::string path = PathOf("QFath01.TVR");
  WriteParamFile(path, DefaultParams);
  EXPECT_EQ(ReadWholeFile(path).find("Centre"), std::string::npos);
  SavedView saved;
  std::string message;
  ASSERT_TRUE(ReadParamFile(path, saved, message)) << message;
  EXPECT_FALSE(saved.Deep);
}

}  // namespace
