#include "platform/services/command_line_path.h"

#include <cstdlib>

std::string CommandLinePath(const char* argument) {
  const char* home = std::getenv("HOME");
  if (argument[0] != '~' || argument[1] != '/' || !home || !*home) return argument;
  std::string expanded = home;
  if (expanded.back() == '/') expanded.pop_back();
  return expanded + (argument + 1);
}
