// Dialog templates as the dialog manager reads them: the frame (caption,
// style, position and size in dialog units, font) and the controls in tab
// order. The program's templates are data of its own (resources/), which it
// registers at start-up; the dialog manager then finds them by name, as the
// desktop finds a dialog in the module's resources.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win_types.h"

// Styles of the templates beyond the window styles of window.h.
constexpr DWORD DS_MODALFRAME = 0x00000080;

// The low four bits of a button's style say which kind of button it is.
constexpr DWORD BS_PUSHBUTTON = 0x00000000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
constexpr DWORD BS_GROUPBOX = 0x00000007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x00000009;
constexpr DWORD BS_TYPEMASK = 0x0000000F;
// The low bits of a static control's style say how its text is aligned.
constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_TYPEMASK = 0x0000000F;

// The control class named in a template item.
enum class ControlClass : uint8_t { Button, Static };

// What a control is, from its class and the type bits of its style.
enum class ControlKind : uint8_t {
  Static,
  GroupBox,
  PushButton,
  DefPushButton,
  AutoRadioButton,
  Unsupported,
};

struct DialogItemTemplate {
  int16_t Id;  // -1 for controls nobody addresses
  ControlClass Class;
  const char* Text;  // code page 1252, '&' marks the mnemonic
  int16_t X, Y, Cx, Cy;  // dialog units, relative to the client area
  DWORD Style;
};

struct DialogTemplate {
  const char* Name;
  const char* Caption;
  DWORD Style;
  int16_t X, Y, Cx, Cy;  // dialog units; the size is the client area's
  const char* FontName;  // null: the system font
  std::span<const DialogItemTemplate> Items;
};

constexpr ControlKind KindOf(const DialogItemTemplate& item) {
  if (item.Class == ControlClass::Static)
    return (item.Style & SS_TYPEMASK) == SS_LEFT ? ControlKind::Static : ControlKind::Unsupported;
  switch (item.Style & BS_TYPEMASK) {
    case BS_PUSHBUTTON: return ControlKind::PushButton;
    case BS_DEFPUSHBUTTON: return ControlKind::DefPushButton;
    case BS_GROUPBOX: return ControlKind::GroupBox;
    case BS_AUTORADIOBUTTON: return ControlKind::AutoRadioButton;
    default: return ControlKind::Unsupported;
  }
}

// The templates FindDialogTemplate looks in, in place of any registered
// before; they must outlive their use (the program's are static data).
void RegisterDialogTemplates(std::span<const DialogTemplate> templates);
// The registered template of that name, compared without regard to case;
// null when there is none.
const DialogTemplate* FindDialogTemplate(const char* name);
