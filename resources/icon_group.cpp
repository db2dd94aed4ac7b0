// The program's one icon group entry.
#include "resources/icon_group.h"

#include "platform/services/ansi_case.h"

namespace {

constexpr IconGroup kAppIcon{"ID_APP", 0};

}  // namespace

const IconGroup* FindIconGroup(const char* name) {
  if (!name || !SameAnsiText(kAppIcon.Name, name)) return nullptr;
  return &kAppIcon;
}
