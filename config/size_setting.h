// The stored settings: keys of section Options in the private profile
// "QuilFath.ini". Side: 0 means full screen and -1 the whole screen (a
// canvas of the screen's width and height); the Size dialog writes only 0,
// 1000, 800, 600 and 400. What a run goes by is the shell's (a setting
// given on its command line stands in for the stored one); these read the
// file alone.
#pragma once

#include "core/canvas_side.h"

inline constexpr const char* kSideSection = "Options";
inline constexpr const char* kSideKey = "Side";
inline constexpr const char* kSideFile = "QuilFath.ini";
inline constexpr int kWholeScreenSide = -1;

// Key Deep of the same section: 1 (also when absent) zooms on past the end
// of 80 bits; 0 starts over there.
inline constexpr const char* kDeepKey = "Deep";
inline constexpr int kDefaultDeep = 1;

// Key EveryMonitor: 1 (also when absent) gives each monitor its own zoom;
// 0 the primary alone, the others black.
inline constexpr const char* kEveryMonitorKey = "EveryMonitor";
inline constexpr int kDefaultEveryMonitor = 1;
// Key Smooth: 0 (also when absent) shows the zoom step by step; 1 at a
// constant rate in time.
inline constexpr const char* kSmoothKey = "Smooth";
inline constexpr int kDefaultSmooth = 0;

// The stored side (kDefaultSide without one).
int StoredSide();
// The stored switches: any value but 0 is on.
bool StoredDeep();
bool StoredEveryMonitor();
bool StoredSmooth();
