// The clock that seeds the random generator, and the generator itself.
//
// The generator is a 64-bit counter stepped by the golden-ratio constant
// and mixed with the splitmix64 finaliser; the result is scaled to 0 ... n-1
// with a multiply instead of a modulo, so every run with the same seed
// draws the same spots.
#include <ctime>

#include "platform/reset_pieces.h"
#include "platform/services/services.h"

namespace {

bool seeded = false;
uint32_t firstReading = 0;
uint32_t nextReading = 0;
uint64_t state = 0;

uint32_t TimeOfDayReading() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  const time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  const uint32_t secondOfDay = static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 +
                                                     (local.tm_sec > 59 ? 59 : local.tm_sec));
  return secondOfDay * 1000u + static_cast<uint32_t>(now.tv_nsec / 1000000);
}

}  // namespace

void UseSeedReadings(uint32_t first) {
  seeded = true;
  firstReading = first;
  nextReading = first;
}

uint32_t ClockReading() {
  if (seeded) return nextReading++;
  return TimeOfDayReading();
}

uint32_t ClockReadingAhead(uint32_t offset, uint32_t nth) {
  return (seeded ? firstReading + nth : TimeOfDayReading()) + offset;
}

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void SeedRandom(uint64_t seed) { state = seed; }

uint32_t Random(uint32_t n) {
  state += 0x9E3779B97F4A7C15ull;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z = z ^ (z >> 31);
  return static_cast<uint32_t>(((z >> 32) * n) >> 32);
}

void ResetRandom() {
  seeded = false;
  firstReading = 0;
  nextReading = 0;
  state = 0;
}
