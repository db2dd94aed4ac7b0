// The one system call of the profile writer that tests replace: the rename
// that puts the new file in place, so that a failure just before it can be
// shown to leave the old file whole.
#pragma once

extern int (*ProfileRename)(const char* from, const char* to);
