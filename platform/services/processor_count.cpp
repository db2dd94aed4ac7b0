// Replaced on Windows by windows/processor_count.cpp.
// The processors of this process: its affinity mask, which taskset and
// cgroups narrow, rather than every processor of the machine.
#include <sched.h>

#include <thread>

#include "platform/services/workers.h"

int ProcessorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  return hardware > 0 ? static_cast<int>(hardware) : 1;
}
