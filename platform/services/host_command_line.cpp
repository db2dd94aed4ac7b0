// Replaced on Windows by windows/host_command_line.cpp.
// Nothing but Windows starts the saver the Windows host's way: the command
// line is the program's own.
#include "platform/services/host_command_line.h"

int ApplyHostCommandLine(PlatformOptions&, std::string&) { return -1; }

uint64_t SettingsOwnerWindow() { return 0; }

const char* HostCommandUsage() { return ""; }
