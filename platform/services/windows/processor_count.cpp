// The processors of this process: its affinity mask.
#include "platform/services/workers.h"
#include "platform/win32/native/process.h"

int ProcessorCount() { return AffinityProcessorCount(); }
