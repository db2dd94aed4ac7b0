// The one stop request of the counting loops.
#include "core/count_stop.h"

namespace count_stop_detail {
std::atomic<StopRequest> request{nullptr};
}

void SetCountingStop(StopRequest request) {
  count_stop_detail::request.store(request, std::memory_order_relaxed);
}
