/*
 * Converts a deep view's centre to decimal text for a parameter record and parses it back, with
 * the pixel step setting the digits written and the bits read.
 */
#include "export/deep_lines.h"

#include <algorithm>
#include <cmath>

namespace {

// Decimals that place a value within a thousandth of `step`.
int DecimalsFor(long double step) {
  // A step of 0.004 has a log10 of about -2.4, so 5.4 rounds up to 6 decimals. Large steps still
  // get one.
  return std::max(1, static_cast<int>(std::ceil(3 - std::log10(std::fabs(step)))));
}

}  // namespace

void SetDeepLines(ParamRecord& record, const DeepView& view, long double stepX,
                  long double stepY) {
  record.CentreX = view.CentreX.Decimal(DecimalsFor(stepX));
  // The file's Y is the imaginary part.
  BigReal imaginary = view.CentreY;
  mpfr_neg(imaginary.get(), imaginary.get(), MPFR_RNDN);
  record.CentreY = imaginary.Decimal(DecimalsFor(stepY));
  record.SpanX = view.SpanX;
  record.SpanY = view.SpanY;
}

bool DeepViewOfFile(const SavedViewFile& saved, DeepView& view) {
  if (saved.CentreX.empty()) return false;
  const long double step =
      std::min(saved.SpanX / (saved.Width - 1), saved.SpanY / (saved.Height - 1));
  // The smaller step needs more bits, so it sets the precision for both axes.
  const mpfr_prec_t bits = BitsForStep(step) + kGuardBits;
  view.CentreX = BigReal(0, bits);
  view.CentreY = BigReal(0, bits);
  // A failed parse returns false with the view's centres already replaced.
  if (!view.CentreX.Parse(saved.CentreX) || !view.CentreY.Parse(saved.CentreY)) return false;
  view.SpanX = saved.SpanX;
  view.SpanY = saved.SpanY;
  return true;
}
