// Modal message boxes on the display, with the desktop's button sets.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/win_types.h"

// Shows the box over `parent` (may be null) and returns the button that
// closed it (IDOK, IDYES, ...). A box closed without a button answers
// Cancel where it has one, else its default button. -1 when SDL could not
// show a box at all.
int ShowSdlMessageBox(SDL_Window* parent, const std::string& utf8Text,
                      const std::string& utf8Caption, UINT style);
