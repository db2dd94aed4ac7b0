// How the fill pass judges a pixel between two computed neighbours P and Q:
// a copy when they agree, their mean when P is close to Q, and otherwise the
// pixel has to be computed.
#pragma once

#include "platform/win_types.h"

// P is close to Q when it lies in Q - 8 ... Q + 8 with both bounds cut to
// their low eight bits; a range that wraps (Q below 8 or above 247) is empty,
// so only equality spares the computation there. The range is centred on Q,
// never on P, so the rule is not symmetric.
constexpr bool IsCloseTo(BYTE p, BYTE q) {
  const BYTE lower = static_cast<BYTE>(q - 8);
  const BYTE upper = static_cast<BYTE>(q + 8);
  return lower <= p && p <= upper;
}

// The index the pair gives, or kComputePixel when it gives none.
constexpr int kComputePixel = -1;
constexpr int PairValue(BYTE p, BYTE q) {
  if (p == q) return p;
  if (IsCloseTo(p, q)) return (p + q) / 2;
  return kComputePixel;
}
