// Linked into every program of the Windows build (not part of the library):
// every file the C runtime opens is binary unless it asks otherwise, so no
// CR is ever added before a LF, nor taken away, whoever opens the file; so
// are the standard streams, opened before this runs, whose lines end as
// they do on every other system.
#include <fcntl.h>
#include <io.h>
#include <initializer_list>
#include <stdio.h>
#include <stdlib.h>

namespace {

const int kBinaryFiles = [] {
  _fmode = _O_BINARY;
  for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
  return 0;
}();

}  // namespace
