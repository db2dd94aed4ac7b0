// The Windows screen-saver host's command line, read on every system so
// that its rules are tested everywhere.
#include "platform/services/host_command_line.h"

#include <cctype>

#include "platform/services/parse_number.h"
#include "platform/services/shown_text.h"

namespace {

// The letter of "/x" or "-x" (either case) and what follows it, or 0.
char SwitchLetter(const std::string& argument, std::string& rest) {
  if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) return 0;
  rest = argument.substr(2);
  return static_cast<char>(std::tolower(static_cast<unsigned char>(argument[1])));
}

// Window handles have 32 significant bits, also in a 64-bit process.
bool ParseWindow(const std::string& text, uint64_t& window) {
  return !text.empty() && ParseNumber(text, UINT32_MAX, window);
}

}  // namespace

bool ParseHostCommand(const std::vector<std::string>& arguments, HostCommand& command,
                      std::string& error) {
  command = HostCommand{};
  if (arguments.empty()) return true;  // the settings, owned by nobody
  std::string rest;
  switch (SwitchLetter(arguments[0], rest)) {
    case 'c':
      command.What = HostCommand::Settings;
      if (rest.empty()) return true;
      if (rest[0] == ':' && ParseWindow(rest.substr(1), command.Window)) return true;
      error = "bad settings window \"" + ShownArgument(arguments[0].c_str()) +
              "\": expected /c:HWND, an unsigned decimal";
      return false;
    case 'p':
    case 'l':
      if (!rest.empty()) break;
      command.What = HostCommand::Preview;
      if (arguments.size() >= 2 && ParseWindow(arguments[1], command.Window) && command.Window != 0) {
        return true;
      }
      error = arguments[0] + " needs the preview's window as an unsigned decimal";
      return false;
    case 'a':
      if (!rest.empty()) break;
      command.What = HostCommand::Password;
      return true;
    default:
      break;
  }
  command.What = HostCommand::Saver;
  return true;
}
