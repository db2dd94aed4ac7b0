// The processors of this process: its affinity mask.
#include "platform/services/workers.h"
#include "platform/native/win32/process.h"

int ProcessorCount() { return AffinityProcessorCount(); }
