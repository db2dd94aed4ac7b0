// The icon group ID_APP, by which the desktop shows the program in its lists.
// The program never loads it itself; on Linux a desktop finds the saver
// through its own registration, so the group is kept only as an entry.
#pragma once

#include <cstdint>

struct IconGroup {
  const char* Name;
  int16_t ImageCount;  // no images: the desktop falls back to its standard icon
};

// The icon group of that name, compared without regard to case; null when
// the program has none.
const IconGroup* FindIconGroup(const char* name);
