// The four lines a deep view adds to its parameter file, to and from the
// deep arithmetic's view: the centre placed within a thousandth of a pixel
// step, the spans to 21 digits.
#pragma once

#include "core/deep_view.h"
#include "export/param_reader.h"
#include "export/param_record.h"

// The record's centre and spans for `view` (Y on the engine's axis), whose
// pixels lie stepX and stepY apart.
void SetDeepLines(ParamRecord& record, const DeepView& view, long double stepX,
                  long double stepY);

// The view of a file with the deep lines, centre at the precision its
// pixel steps need; false for a file without them.
bool DeepViewOfFile(const SavedViewFile& saved, DeepView& view);
