// The dialog templates the program registered, looked up by name. The
// program owns its templates; the dialog manager only reads them.
#include "platform/dialogs/dialog_template.h"
#include "platform/reset_pieces.h"
#include "platform/services/ansi_case.h"

namespace {

std::span<const DialogTemplate>& Registered() {
  static std::span<const DialogTemplate> templates;
  return templates;
}

}  // namespace

void RegisterDialogTemplates(std::span<const DialogTemplate> templates) { Registered() = templates; }

const DialogTemplate* FindDialogTemplate(const char* name) {
  if (!name) return nullptr;
  for (const DialogTemplate& dialog : Registered()) {
    if (SameAnsiText(dialog.Name, name)) return &dialog;
  }
  return nullptr;
}

void ForgetDialogTemplates() { Registered() = {}; }
