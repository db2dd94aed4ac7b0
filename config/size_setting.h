// The side setting: key Side of section Options in the private profile
// "QuilFath.ini". 0 means full screen and -1 the whole screen (a canvas of
// the screen's width and height); the Size dialog writes only 0, 1000, 800,
// 600 and 400, and the saver reads it when it starts. A side given for one
// run (--side=N) stands in for the stored one, which it neither reads nor
// writes.
#pragma once

#include <optional>

#include "core/canvas_side.h"

inline constexpr const char* kSideSection = "Options";
inline constexpr const char* kSideKey = "Side";
inline constexpr const char* kSideFile = "QuilFath.ini";
inline constexpr int kWholeScreenSide = -1;

// Key Deep of the same section: 1 (also when absent) zooms on past the end
// of 80 bits; 0 starts over there.
inline constexpr const char* kDeepKey = "Deep";
inline constexpr int kDefaultDeep = 1;

// The side setting as this run sees it: the run's own side when one is set,
// else the stored one (kDefaultSide without one).
int SideSetting();
// Sets this run's own side (none: the stored setting counts again).
void SetRunSide(std::optional<int> side);
// The Deep setting as this run sees it, likewise.
bool DeepSetting();
void SetRunDeep(std::optional<bool> deep);
