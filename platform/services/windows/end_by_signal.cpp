// No host of a Windows screen saver stops it with a signal, and a raised
// one would only read as a crash: the run ends with its status.
#include "platform/services/end_by_signal.h"

void EndBySignal(int) {}
