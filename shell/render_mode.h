// quillfathom --render=FILE: a saved parameter file as a PNG picture, every
// pixel counted, on all processors.
#pragma once

#include "shell/program_options.h"

// Returns the exit status: 0 when the picture is written or the render was
// stopped by a signal (nothing written then), 2 for a bad file or size, 1
// when the picture cannot be written.
int RenderSavedView(const RenderRequest& job);
