// The open flags on Windows. Its C runtime's open meets no FIFO and no
// link at the name on Windows' own file systems, so not handing the file
// to child processes is all there is to ask for, and no open is ever
// refused for a link.
#include "platform/services/open_modes.h"

#include <fcntl.h>

const int kOpenToRead = _O_RDONLY | _O_NOINHERIT;
const int kOpenToWrite = _O_WRONLY | _O_CREAT | _O_TRUNC | _O_NOINHERIT;

bool IsLinkAtName(const char*) { return false; }
