// The Windows host's command line, turned into the options the rest of the
// program knows: a preview is a run in a host's window (no single-copy
// lock, no input ends it), the settings are "/c", the saver is no argument.
// --render, --help and --version keep their own meaning.
#include "platform/services/host_command_line.h"

#include "platform/services/options.h"

namespace {

uint64_t settingsOwner = 0;

}  // namespace

int ApplyHostCommandLine(PlatformOptions& options, std::string& error) {
  HostCommand command;
  if (!ParseHostCommand(options.Arguments, command, error)) return 2;
  switch (command.What) {
    case HostCommand::Password:
      return 0;  // the saver asks for no password
    case HostCommand::Preview:
      options.HasWindowId = true;
      options.WindowId = static_cast<unsigned long>(command.Window);
      options.Root = false;
      options.Arguments.clear();
      break;
    case HostCommand::Settings:
      settingsOwner = command.Window;
      options.Arguments = {"/c"};
      break;
    case HostCommand::Saver:
      options.Arguments.clear();
      break;
  }
  return -1;
}

uint64_t SettingsOwnerWindow() { return settingsOwner; }

const char* HostCommandUsage() {
  return "\n"
         "As Windows starts a screen saver (/ or -, any case):\n"
         "  /S                run the saver\n"
         "  /P HWND, /L HWND  draw the preview into that window\n"
         "  /C, /C:HWND       show the settings (also with no argument at all)\n"
         "  /A                end at once (there is no password)\n";
}
