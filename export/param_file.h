// The parameter file of the Tessavire viewer as a saved view's format:
// code page 1252 text, CR LF after every line but the last, a ParamRecord's
// lines, and for a deep view four more (its centre and spans). Files are
// named QFathNN.TVR in the system directory.
#pragma once

#include <cstdint>
#include <string>

#include "export/param_record.h"
#include "export/saved_view.h"

// Where the run-time error report of a failed parameter file points: this
// segment, and as offset the number of the check that failed (0 the create,
// n the n-th line of the file, one more than the last line the close).
constexpr uint16_t kParamFileErrorSegment = 0x0004;

// Creates or replaces `path` (used whole, never shortened) with the lines of
// `record`. Returns only when the whole file has been written and closed;
// any failure ends the program with the run-time error report, and what
// reached the disk before it stays there.
void WriteParamFile(const std::string& path, const ParamRecord& record);
