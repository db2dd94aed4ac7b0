// The profile's files on the disk: where a write of one goes, and how its
// new text takes the old one's place.
#pragma once

#include <string>

// Where a write of `path` goes: through every link at the name to the file
// it ends at, so that the link is kept. Empty (errno ELOOP) for links that
// go round.
std::string WrittenPath(const std::string& path);
// The whole file at once: either the old text stays or the new one is
// there, never a mixture. False with errno saying why, the old file kept.
bool ReplaceProfileText(const std::string& path, const std::string& text);
