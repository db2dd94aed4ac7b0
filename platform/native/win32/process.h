// The running process: its single-copy mutex, its processors, the
// console's close and break events, and its threads' slim locks.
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
// A slim reader/writer lock (all zeros when new) taken and let go
// exclusively, and a condition variable (all zeros when new) slept on with
// such a lock held, and woken: one sleeper or all.
void SlimLockTake(void* lock);
void SlimLockRelease(void* lock);
void SlimConditionSleep(void* condition, void* lock);
void SlimConditionWake(void* condition, bool all);
