// The side setting: key Side of section Options in the private profile
// "QuilFath.ini". 0 means full screen and -1 the whole screen (a canvas of
// the screen's width and height); the Size dialog writes only 0, 1000, 800,
// 600 and 400, and the saver reads it when it starts.
#pragma once

inline constexpr const char* kSideSection = "Options";
inline constexpr const char* kSideKey = "Side";
inline constexpr const char* kSideFile = "QuilFath.ini";
inline constexpr int kDefaultSide = 600;
inline constexpr int kWholeScreenSide = -1;

// Key Deep of the same section: 1 (also when absent) zooms on past the end
// of 80 bits; 0 starts over there.
inline constexpr const char* kDeepKey = "Deep";
inline constexpr int kDefaultDeep = 1;
