// The running process: its single-copy mutex, its processors, and the
// console's close and break events.
#pragma once

#include <string>

// Creates (or opens) the named mutex and keeps it for the rest of the run.
// False when it cannot be had at all; `heldElsewhere` says whether another
// process made it first.
bool HoldNamedMutex(const std::string& name, bool& heldElsewhere);
// The processors in the process's affinity mask, at least 1.
int AffinityProcessorCount();
// Ctrl+C, Ctrl+Break, the console closing, logoff and shutdown call
// `handler` (on a thread of the system's) and are then taken as handled.
void OnConsoleEnd(void (*handler)());
