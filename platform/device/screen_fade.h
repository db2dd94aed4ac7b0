// A soft change of picture: for a while after StartScreenFade the screen as
// shown is a cross-fade, in linear light, from the frame shown then to what
// the device draws since, one step further at each present, and then the
// device's screen itself again. What the device holds and draws is never
// touched; only what the backends show (and shots write) is the blend.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// Presents a fade takes by default: a second at 60 refreshes a second.
constexpr int kDefaultScreenFadeFrames = 60;

// From now on the shown screen fades from what is shown now (a fade in
// progress goes on from its present blend). Nothing on an empty screen.
void StartScreenFade();
// The same for one part of the screen (a monitor's), which fades on its
// own: the rest goes on as it is, or with fades of its own. A fade inside
// the part goes on in this one.
void StartScreenFade(const RECT& part);
// The presents a fade started from now on takes (at least 1): a backend
// sets one second's worth of its display's refreshes.
void SetScreenFadeFrames(int frames);
// True while the shown screen is not the device's own (a fade anywhere).
bool ScreenFading();
// Whether a fade covers any of `part`: a backend that shows the screen in
// parts re-sends only those.
bool ScreenFadingIn(const RECT& part);
// One present further for every fade; the last one ends it. A backend
// calls it once for each frame it shows while ScreenFading().
void AdvanceScreenFade();
// What is shown: the device's screen, or during a fade the blend, with
// ScreenPixelWidth() x ScreenPixelHeight() pixels either way.
const uint32_t* ShownScreenPixels();
// Ends every fade at once.
void EndScreenFade();
