// The program's two dialog templates, ABOUT and SIZE, as the resource
// compiler would have laid them out: frame, then the controls in tab order.
#include "resources/dialog_templates.h"

#include <array>

#include "platform/framework/window.h"

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// 0x80000000 popup, 0x00C00000 caption, 0x00080000 system menu and 0x80 modal frame add up to
// this; the check stops the build if a constant is defined differently.
static_assert(kDialogStyle == 0x80C80080);

constexpr DWORD kStaticStyle = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
static_assert(kStaticStyle == 0x50020000);

// The texts share the id -1. OK carries the default-button style (the final 1) and comes first in
// the tab order. Ids need to be unique only within one dialog: 101 is the Size button here and the
// group box in SIZE.
constexpr std::array kAboutItems = {
    DialogItemTemplate{1, ControlClass::Button, "&OK", 148, 10, 50, 32, 0x50010001},
    DialogItemTemplate{-1, ControlClass::Static, "This is Quillfathom " QUILL_VERSION, 12, 12, 118, 8,
                       kStaticStyle},
    DialogItemTemplate{-1, ControlClass::Static, "By the Quillfathom developers, 2026", 12, 26,
                       136, 8, kStaticStyle},
    DialogItemTemplate{-1, ControlClass::Static, "F5 saves current image.", 30, 40, 82, 8,
                       kStaticStyle},
    DialogItemTemplate{-1, ControlClass::Static, "Further information at: ", 13, 53, 78, 8,
                       kStaticStyle},
    DialogItemTemplate{-1, ControlClass::Static, "https://quillfathom.example.org/", 22, 66, 164,
                       8, kStaticStyle},
    DialogItemTemplate{101, ControlClass::Button, "&Size", 148, 48, 50, 14, 0x50010000},
};

// Each radio button below Full screen has its side length as its id and starts disabled (the
// 0x08000000 bit). The group bit, 0x00020000, on Full screen opens the radio group and the one on
// OK closes it, so a button added to the choice must stand between them.
constexpr std::array kSizeItems = {
    DialogItemTemplate{101, ControlClass::Button, "Length of side:", 14, 12, 60, 76, 0x50000007},
    DialogItemTemplate{100, ControlClass::Button, "&Full screen", 20, 24, 52, 12, 0x50030009},
    DialogItemTemplate{1000, ControlClass::Button, "&1000", 20, 36, 28, 12, 0x58010009},
    DialogItemTemplate{800, ControlClass::Button, "&800", 20, 48, 28, 12, 0x58010009},
    DialogItemTemplate{600, ControlClass::Button, "&600", 20, 60, 28, 12, 0x58010009},
    DialogItemTemplate{400, ControlClass::Button, "&400", 20, 72, 28, 12, 0x58010009},
    DialogItemTemplate{1, ControlClass::Button, "&OK", 90, 16, 44, 24, 0x50030001},
    DialogItemTemplate{2, ControlClass::Button, "&Cancel", 90, 48, 44, 14, 0x50010000},
};

constexpr std::array kTemplates = {
    DialogTemplate{"ABOUT", "Quillfathom", kDialogStyle, 18, 18, 211, 80, nullptr, kAboutItems},
    DialogTemplate{"SIZE", "Size", kDialogStyle, 25, 31, 141, 100, nullptr, kSizeItems},
};

}  // namespace

// The span refers to an array with static storage, so it stays valid for the whole run.
std::span<const DialogTemplate> ProgramDialogTemplates() { return kTemplates; }
