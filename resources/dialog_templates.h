// The program's own dialog templates, ABOUT and SIZE: the shell registers
// them with the dialog manager at start-up (RegisterDialogTemplates).
#pragma once

#include <span>

#include "platform/dialogs/dialog_template.h"

std::span<const DialogTemplate> ProgramDialogTemplates();
