// Reading parameter files back: what the writer wrote comes back as the
// engine's view, and each kind of damage is refused on its own line.
#include "export/param_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <random>

#include "export/real_format.h"
#include "tests/export/param_file_fixture.h"

namespace {

using ParamReader = ScratchDirectory;

// Builds on DefaultParams, so a test names only the bounds, size and limit it cares about and the
// other fields stay as the writer knows them. The limit is an int16_t, so a record made here
// cannot go above 32767, the top of the range the reader takes for a file without the deep lines.
ParamRecord SavedRecord(ViewRect view, int16_t width, int16_t height, int16_t limit) {
  ParamRecord record = DefaultParams;
  record.View = view;
  record.Width = width;
  record.Height = height;
  record.Iterations = limit;
  record.ColoringMethod = 2;
  record.BandWidth = 2;
  return record;
}

// The record's Y bounds 0.25 ... 1.25 must come back negated and swapped, as -1.25 ... -0.25.
// Negating alone would leave the low bound above the high one. The X bounds return unchanged.
TEST_F(ParamReader, WrittenFileComesBackWithTheSignRuleUndone) {
  const std::string path = PathOf("QFath01.TVR");
  // All four bounds are sums of powers of two with a short decimal form, so 18 decimals hold them
  // exactly and the checks below can ask for equality instead of nearness.
  WriteParamFile(path, SavedRecord({-1.5L, -0.5L, 0.25L, 1.25L}, 640, 480, 1000));
  SavedView saved;
  std::string message;
  ASSERT_TRUE(ReadParamFile(path, saved, message)) << message;
  EXPECT_EQ(saved.View.XLow, -1.5L);
  EXPECT_EQ(saved.View.XHigh, -0.5L);
  // The file's imaginary parts 0.25 ... 1.25: the top row shows +1.25i.
  EXPECT_EQ(saved.View.YLow, -1.25L);
  EXPECT_EQ(saved.View.YHigh, -0.25L);
  EXPECT_EQ(saved.Width, 640);
  EXPECT_EQ(saved.Height, 480);
  EXPECT_EQ(saved.Iterations, 1000);
}

// Whatever 80-bit value the save had, the value read from its text writes
// the same text again: the reader lands on the value nearest the digits.
TEST_F(ParamReader, SavedNumbersReadBackToTheirOwnText) {
  // A fixed seed makes a failing case come up again on the next run with the same library.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> unit(-2.5, 2.5);
  std::uniform_int_distribution<int> scale(0, 50);
  for (int i = 0; i < 2000; ++i) {
    // A double carries 53 significant bits. Adding a second draw scaled down by 2^30 fills the
    // bits below those, so the long double has digits that a reader going through double would
    // lose.
    const long double low = unit(random) + std::ldexp(static_cast<long double>(unit(random)), -30);
    // The factor 1 + unit * 0.1 lies between 0.75 and 1.25, so high stays above low. The scale
    // then spreads the widths from 1.25 down to 0.75 * 2^-50, about 6.7e-16.
    const long double high = low + std::ldexp(1.0L + unit(random) * 0.1L, -scale(random));
    const std::string path = PathOf("QFath01.TVR");
    // Both axes get the same pair, so two expected texts serve all four bounds.
    WriteParamFile(path, SavedRecord({low, high, low, high}, 600, 600, 50));
    SavedView saved;
    std::string message;
    const std::string lowText = FormatFixedReal(low), highText = FormatFixedReal(high);
    if (lowText == highText) continue;  // too narrow for 18 decimals: refused, rightly
    ASSERT_TRUE(ReadParamFile(path, saved, message)) << message;
    // Texts are compared, not values: the file keeps 18 decimals, so the value read may differ
    // from the one saved in the bits below them.
    ASSERT_EQ(FormatFixedReal(saved.View.XLow), lowText);
    ASSERT_EQ(FormatFixedReal(saved.View.XHigh), highText);
    // The record's low Y comes back as minus the view's YHigh, and its high Y as minus YLow.
    // Negating again gives the number that stood in the file.
    ASSERT_EQ(FormatFixedReal(-saved.View.YHigh), lowText);
    ASSERT_EQ(FormatFixedReal(-saved.View.YLow), highText);
  }
}

// The position of each entry, counted from 1, is the line number the damage cases expect: "Low Y"
// is 7, "Iterations" 11, "BandWidth" 14. Adding or moving an entry shifts the numbers in that
// table, and the values here are the ones the undamaged text is checked against.
const char* const kGoodLines[] = {
    "Tessavire File 1.0", "", "Name:= Fractal", "Fractal:= Mandelbrot",
    "Low X:= -0.750000000000000000", "High X:= 0.250000000000000000",
    "Low Y:= -0.500000000000000000", "High Y:= 0.500000000000000000", "Width:= 300",
    "Height:= 200", "Iterations:= 60", "Coloringmethod:= Periods", "Palette:= Normal",
    "BandWidth:= 2", "Generated with Quillfathom 1.1", "Use Tessavire 3.0 to view the image",
    "For further information visit the Quillfathom home page at:",
    "https://quillfathom.example.org/"};
constexpr int kGoodLineCount = sizeof kGoodLines / sizeof kGoodLines[0];

// The good file with line `number` (1-based) replaced, or left out when
// `replacement` is null; lines joined by `end`.
std::string GoodText(int number = 0, const char* replacement = "", const char* end = "\r\n") {
  std::string text;
  for (int i = 0; i < kGoodLineCount; ++i) {
    // Lines count from 1, so the default number 0 matches none and the whole good file comes out.
    const char* line = i + 1 == number ? replacement : kGoodLines[i];
    if (!line) continue;
    // The line end goes before each line but the first, so nothing follows the last one. Testing i
    // as well as the text keeps the break even when nothing has been written before it.
    if (!text.empty() || i > 0) text += end;
    text += line;
  }
  return text;
}

// `text` with the deep lines after its BandWidth line.
std::string WithDeepLines(std::string text) {
  const std::string after = "BandWidth:= 2";
  // The insertion point is right after the value and before that line's own end, so the added text
  // begins with a line end and has none at its close. `text` must contain the BandWidth line.
  text.insert(text.find(after) + after.size(),
              "\r\nCentre X:= -0.25\r\nCentre Y:= 0.0\r\nSpan X:= 1.00000000000000000000e-30"
              "\r\nSpan Y:= 1.00000000000000000000e-30");
  return text;
}

// A deep file of the good one's size, its bounds and deep lines given;
// `limit` its Iterations.
std::string DeepText(const std::string& low_x, const std::string& high_x,
                     const std::string& low_y, const std::string& high_y,
                     const std::string& centre_x, const std::string& span,
                     const char* limit = "60") {
  std::string text = GoodText();
  // Replaces what stands between "label:= " and the next carriage return; the 3 is the length of
  // ":= ". It needs the label to be present and CR LF line ends. The position is searched for on
  // each call, because earlier replacements may have changed the length of the text.
  const auto put = [&text](const std::string& label, const std::string& value) {
    const size_t at = text.find(label + ":= ") + label.size() + 3;
    text.replace(at, text.find('\r', at) - at, value);
  };
  put("Low X", low_x);
  put("High X", high_x);
  put("Low Y", low_y);
  put("High Y", high_y);
  put("Iterations", limit);
  const std::string after = "BandWidth:= 2";
  // The added lines become 15 to 18: Centre X, Centre Y, Span X, Span Y. The deep cases below
  // expect their errors on 15 and 17 for that reason. One span serves both axes.
  text.insert(text.find(after) + after.size(), "\r\nCentre X:= " + centre_x +
                                                   "\r\nCentre Y:= 0.0\r\nSpan X:= " + span +
                                                   "\r\nSpan Y:= " + span);
  return text;
}

TEST(ParamText, LineEndsAndTrailingBlanksAreAllTheSame) {
  std::string blanks;
  // This variant also puts blanks on the empty second line and a line end after the last line,
  // which the other two texts do not have.
  for (int i = 0; i < kGoodLineCount; ++i) blanks += std::string(kGoodLines[i]) + " \t \r\n";
  for (const std::string& text : {GoodText(), GoodText(0, "", "\n"), blanks}) {
    SavedView saved;
    ParamReadError error;
    ASSERT_TRUE(ParseParamText(text, saved, error)) << error.Line << ": " << error.What;
    EXPECT_EQ(saved.View.XLow, -0.75L);
    EXPECT_EQ(saved.View.XHigh, 0.25L);
    // The Y bounds are symmetric about 0, so negating and swapping them gives the same pair.
    EXPECT_EQ(saved.View.YLow, -0.5L);
    EXPECT_EQ(saved.View.YHigh, 0.5L);
    EXPECT_EQ(saved.Width, 300);
    EXPECT_EQ(saved.Height, 200);
    EXPECT_EQ(saved.Iterations, 60);
  }
}

TEST(ParamText, EachDamageIsRefusedOnItsLine) {
  const struct {
    const char* name;
    std::string text;
    int line;
    const char* what;
  } cases[] = {
      {"empty file", "", 1, "not a parameter file"},
      {"other first line", GoodText(1, "Tessavire File 2.0"), 1, "not a parameter file"},
      {"missing label", GoodText(7, nullptr), 7, "\"Low Y\" missing before \"High Y\""},
      {"missing before an optional label", GoodText(11, nullptr), 11,
       "\"Iterations\" missing before \"Coloringmethod\""},
      {"cut after the view", GoodText().substr(0, GoodText().find("\r\nWidth")), 9,
       "\"Width\" missing at the end of the file"},
      {"repeated label", GoodText(12, "Low X:= 0.5"), 12, "repeated label \"Low X\""},
      {"repeated optional label", GoodText(14, "Palette:= Normal"), 14,
       "repeated label \"Palette\""},
      {"swapped lines", GoodText(9, "Height:= 200"), 9, "\"Width\" missing before \"Height\""},
      {"unknown label", GoodText(12, "Colour:= 5"), 12, "unknown label \"Colour\""},
      {"letters", GoodText(5, "Low X:= -0.75a"), 5, "\"Low X\" is not a number: \"-0.75a\""},
      {"empty number", GoodText(6, "High X:="), 6, "\"High X\" is not a number: \"\""},
      {"exponent", GoodText(6, "High X:= 1e3"), 6, "is not a number"},
      {"infinite", GoodText(6, "High X:= inf"), 6, "is not a number"},
      {"bare point", GoodText(6, "High X:= 1."), 6, "is not a number"},
      {"huge number", GoodText(6, ("High X:= 9" + std::string(70, '9')).c_str()), 0, nullptr},
      {"too long", GoodText(6, ("High X:= 1" + std::string(90, '0')).c_str()), 6,
       "is not a number"},
      {"low equals high", GoodText(6, "High X:= -0.750000000000000000"), 6,
       "Low X is not below \"High X\""},
      {"low above high", GoodText(8, "High Y:= -0.6"), 8, "Low Y is not below \"High Y\""},
      {"limit 1", GoodText(11, "Iterations:= 1"), 11, "\"Iterations\" 1 is outside 2 ... 32767"},
      {"limit 32768", GoodText(11, "Iterations:= 32768"), 11, "32768 is outside 2 ... 32767"},
      {"limit not whole", GoodText(11, "Iterations:= 6.5"), 11,
       "\"Iterations\" is not a whole number: \"6.5\""},
      {"width 0", GoodText(9, "Width:= 0"), 10, "size 0x200 has no pixels"},
      {"negative height", GoodText(10, "Height:= -200"), 10, "size 300x-200 has no pixels"},
      {"one column", GoodText(9, "Width:= 1"), 10, "each side needs at least 2 pixels"},
      {"over 2^26 pixels", GoodText(9, "Width:= 335545"), 10, "size 335545x200 is over 2^26"},
      {"another fractal", GoodText(4, "Fractal:= Julia"), 4,
       "the fractal \"Julia\" cannot be rendered"},
      {"deep lines in part", GoodText(15, "Span X:= 1.00000000000000000000e-30"), 19,
       "\"Centre X\" missing at the end of the file"},
      {"span without exponent", GoodText(15, "Span X:= 0.5"), 15,
       "\"Span X\" is not a span above 0: \"0.5\""},
      {"span of 0", GoodText(15, "Span Y:= 0.0e0"), 15, "is not a span above 0"},
      {"centre with exponent", GoodText(15, "Centre X:= 1e-30"), 15,
       "\"Centre X\" is not a number"},
      {"limit past 16 bits without the deep lines", GoodText(11, "Iterations:= 40000"), 11,
       "40000 is outside 2 ... 32767"},
      {"control characters shown", GoodText(5, "Low X:= 1\x01"), 5, "\"1\\x01\""},
      {"deep, low equals high",
       DeepText("0.420000000000000000", "0.420000000000000000", "0.000000000000000000",
                "0.000000000000000000", "0.42000000000000000001234", "1.0e-30"),
       0, nullptr},
      {"deep, at the largest limit",
       DeepText("-2.0", "2.0", "-2.0", "2.0", "0.0", "4.0e0", "2147483647"), 0, nullptr},
      {"deep, limit past 31 bits",
       DeepText("-2.0", "2.0", "-2.0", "2.0", "0.0", "4.0e0", "2147483648"), 11,
       "\"Iterations\" 2147483648 is outside 2 ... 2147483647"},
      {"deep, the centre far outside its bounds",
       DeepText("0.420000000000000000", "0.420000000000000000", "0.000000000000000000",
                "0.000000000000000000", std::string("1").append(60000, '0'), "1.0e-30"),
       15, "\"Centre X\" lies outside Low X ... High X"},
      {"deep, the centre a pixel outside",
       DeepText("-2.0", "2.0", "-2.0", "2.0", "2.05", "4.0e0"), 15,
       "\"Centre X\" lies outside Low X ... High X"},
      {"deep, spans wider than bounds of no width",
       DeepText("0.420000000000000000", "0.420000000000000000", "0.000000000000000000",
                "0.000000000000000000", "0.42", "1.0e-10"),
       17, "\"Span X\" is not High X minus Low X"},
      {"deep, spans narrower than the bounds",
       DeepText("-2.0", "2.0", "-2.0", "2.0", "0.0", "1.0e-30"), 17,
       "\"Span X\" is not High X minus Low X"},
      {"deep, low above high", WithDeepLines(GoodText(8, "High Y:= -0.6")), 8,
       "Low Y is above \"High Y\""},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so nothing left by an earlier parse can satisfy a later check.
    SavedView saved;
    ParamReadError error;
    const bool read = ParseParamText(c.text, saved, error);
    if (!c.what) {
      // 10^71 is a number; the view is then refused only if it is empty. A
      // deep view's bounds may be equal.
      EXPECT_TRUE(read) << c.name << ": " << error.What;
      continue;
    }
    // If the text was accepted there is no error to compare, so the test stops here; a wrong line
    // or message below is noted and the table goes on.
    ASSERT_FALSE(read) << c.name;
    EXPECT_EQ(error.Line, c.line) << c.name << ": " << error.What;
    EXPECT_NE(error.What.find(c.what), std::string::npos) << c.name << ": " << error.What;
  }
}

// 8192 x 8192 is exactly 2^26 and still allowed; one more row is too many. The product of 2^40 and
// 2^40 does not fit 64 bits, so this size must be refused without relying on a plain
// multiplication.
TEST(PictureSize, LimitsOfTheSize) {
  EXPECT_EQ(PictureSizeProblem(8192, 8192), "");
  EXPECT_EQ(PictureSizeProblem(2, 2), "");
  EXPECT_NE(PictureSizeProblem(8192, 8193), "");
  EXPECT_NE(PictureSizeProblem(int64_t{1} << 40, int64_t{1} << 40), "");
  EXPECT_NE(PictureSizeProblem(0, 5), "");
}

// The message is compared whole, path and reason, and the same string is passed to each call, so
// every refusal has to replace the text of the one before.
TEST_F(ParamReader, MissingFileAndFolderSayWhy) {
  SavedView saved;
  std::string message;
  EXPECT_FALSE(ReadParamFile(PathOf("none.TVR"), saved, message));
  EXPECT_EQ(message, PathOf("none.TVR") + ": cannot be opened: No such file or directory");
#ifdef _WIN32
  EXPECT_FALSE(ReadParamFile(directory_, saved, message));
  EXPECT_EQ(message, directory_ + ": cannot be opened: Permission denied");  // no folder opens
#else
  // Refused before anything is read: a FIFO without a writer would wait.
  const std::string fifo = PathOf("fifo.TVR");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A folder, a FIFO and a character device must all get the same answer, as the rule is about
  // being an ordinary file and not about any one kind.
  for (const std::string& path : {directory_, fifo, std::string("/dev/null")}) {
    EXPECT_FALSE(ReadParamFile(path, saved, message));
    EXPECT_EQ(message, path + ": cannot be opened: not an ordinary file");
  }
#endif
}

TEST_F(ParamReader, SixtyFourKibibytesAtMost) {
  // Around the limit and around the reader's 16 KiB pieces: one byte more
  // than 64 KiB, the last piece nearly whole, one past it.
  for (const size_t size : {size_t{65536}, size_t{65537}, size_t{81919}, size_t{81920}}) {
    const std::string path = PathOf("big.TVR");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before it is read.
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    SavedView saved;
    std::string message;
    // Reading fails at every size, since a run of x is no parameter file. Only the message tells a
    // refusal for size from one for content: 65536 bytes must get past the size check, 65537 must
    // not.
    EXPECT_FALSE(ReadParamFile(path, saved, message));
    const bool refusedForSize = message.find("larger than 64 KiB") != std::string::npos;
    EXPECT_EQ(refusedForSize, size > 65536) << size << " bytes: " << message;
  }
}

}  // namespace
