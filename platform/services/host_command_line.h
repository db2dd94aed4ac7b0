// How the Windows screen-saver host starts a saver: "/s" to run it, "/p HWND"
// or "/l HWND" for a preview in that window, "/c", "/c:HWND" or nothing at
// all for the settings, "/a" to change a password. Each letter may follow
// '/' or '-', in either case; HWND is an unsigned decimal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PlatformOptions;

struct HostCommand {
  enum Kind { Saver, Preview, Settings, Password };
  Kind What = Settings;
  // The preview's parent, or the settings' owner (0: none).
  uint64_t Window = 0;
};

// False with `error` set for a preview without a window or a window that is
// no unsigned decimal. Any other first argument runs the saver.
bool ParseHostCommand(const std::vector<std::string>& arguments, HostCommand& command,
                      std::string& error);

// At start-up, after the platform options: on Windows the host's command
// becomes the options the rest of the program knows (a preview draws into
// the given window, the settings are asked for with "/c"); elsewhere nothing
// changes. Returns -1 to go on, else the exit status (0 for "/a", 2 for a
// bad command).
int ApplyHostCommandLine(PlatformOptions& options, std::string& error);
// The window the settings belong to (0: none), set by ApplyHostCommandLine.
uint64_t SettingsOwnerWindow();
// The lines --help adds about the host's commands (none but on Windows).
const char* HostCommandUsage();
