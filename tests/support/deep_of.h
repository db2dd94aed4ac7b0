// The deep arithmetic of an engine that counts with it, for the tests that
// look inside it (its target and shown views); null while the engine counts
// with another.
#pragma once

#include "core/deep_arithmetic.h"
#include "zoom/zoom_engine.h"

inline const DeepArithmetic* DeepOf(const ZoomEngine& engine) {
  return dynamic_cast<const DeepArithmetic*>(&engine.Arithmetic());
}
