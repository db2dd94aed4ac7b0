// Replaced on Windows by windows/counting_thread.cpp.
// A new thread of this system counts with the arithmetic the program's
// first thread has (the x87's 64-bit precision), so nothing is to be done.
#include "platform/services/workers.h"

void PrepareCountingThread() {}
