// A thread that Windows starts (std::thread runs on CreateThread) has the
// x87 precision at 53 bits, where the program's first thread has 64: long
// double would then round as double does, and every picture counted on
// such a thread would differ. The precision control (bits 8 and 9 of the
// control word) is set to 64 bits; the rest of the word is kept.
#include <cstdint>

#include "platform/services/workers.h"

void PrepareCountingThread() {
  uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  control = static_cast<uint16_t>(control | 0x0300);
  asm volatile("fldcw %0" : : "m"(control));
}
