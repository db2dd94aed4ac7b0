// The render's progress line: the bar a terminal shows while the rows are
// counted, and the time a render has left as a person reads it.
#pragma once

#include <string>

// Seconds as a person reads a wait: "45 s", "12 min", "3 h 20 min",
// "77 days".
std::string Duration(double seconds);

// The time left at the rate of the rows so far; empty before the first.
std::string TimeLeft(int done, int rows, double elapsed);

// The bar, redrawn in place on stderr: done of rows after elapsed seconds.
void DrawProgress(int done, int rows, double elapsed);
