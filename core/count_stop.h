// The request to stop counting. A count can run for hours (a pixel at a
// limit of two thousand million, a row of such pixels, a reference orbit of
// millions of iterations), so the counting loops look here between chunks
// of at most kStopCheckIterations iterations (the 80-bit loop, whose counts
// are at most 32767, between pieces of a render's row) and end at once
// when it says so. What a stopped count returns is the limit, a value that is no count
// of that pixel: whoever raised the stop throws it away.
//
// The program points it at its own request (a signal's, a failed render's);
// while none is set nothing stops. The check is one call through a pointer
// per chunk, so the loops themselves stay as they are.
#pragma once

#include <atomic>
#include <cstdint>

// Iterations a count may run between two looks at the stop request. Deep
// pixels inside a minibrot have been seen to run several microseconds an
// iteration (2^16 of them took up to 0.7 s): 4096 end within some 30 ms,
// while a look per 4096 iterations costs nothing that can be measured.
inline constexpr int32_t kStopCheckIterations = 1 << 12;

// Returns true once counting should end; called from any counting thread.
using StopRequest = bool (*)();

// The request the loops look at from now on; null for none.
void SetCountingStop(StopRequest request);

namespace count_stop_detail {
extern std::atomic<StopRequest> request;
}

inline bool CountingStopRequested() {
  const StopRequest request = count_stop_detail::request.load(std::memory_order_relaxed);
  return request != nullptr && request();
}

// The iteration at which a count that is at `n` under `limit` next looks
// (at most kStopCheckIterations on, never past the limit).
inline int32_t NextStopCheck(int32_t n, int32_t limit) {
  return limit - n > kStopCheckIterations ? n + kStopCheckIterations : limit;
}
