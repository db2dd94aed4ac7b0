// The desktop's message box styles as SDL message boxes.
#include "platform/sdl/sdl_message_box.h"

#include <vector>

#include "platform/services/services.h"

namespace {

constexpr UINT kIconMask = 0x00F0;

struct ButtonSet {
  std::vector<int> Ids;
  std::vector<const char*> Texts;
};

ButtonSet ButtonsOf(UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, IDCANCEL}, {"OK", "Cancel"}};
    case MB_YESNOCANCEL: return {{IDYES, IDNO, IDCANCEL}, {"Yes", "No", "Cancel"}};
    case MB_YESNO: return {{IDYES, IDNO}, {"Yes", "No"}};
    default: return {{IDOK}, {"OK"}};
  }
}

Uint32 IconFlag(UINT style) {
  switch (style & kIconMask) {
    case MB_ICONHAND: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

bool HasButton(const std::vector<int>& ids, int id) {
  for (int i : ids) {
    if (i == id) return true;
  }
  return false;
}

}  // namespace

int ShowSdlMessageBox(SDL_Window* parent, const std::string& utf8Text,
                      const std::string& utf8Caption, UINT style) {
  const ButtonSet set = ButtonsOf(style);
  const int defaultId = MessageBoxDefaultButton(style);
  // Escape answers Cancel, or OK in a box that has nothing else; a Yes/No
  // box, as on the desktop, has no button for it.
  const int escapeId = HasButton(set.Ids, IDCANCEL) ? IDCANCEL : (set.Ids.size() == 1 ? IDOK : 0);

  std::vector<SDL_MessageBoxButtonData> buttons;
  for (size_t i = 0; i < set.Ids.size(); ++i) {
    SDL_MessageBoxButtonData b{};
    b.buttonid = set.Ids[i];
    b.text = set.Texts[i];
    if (set.Ids[i] == defaultId) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (set.Ids[i] == escapeId) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons.push_back(b);
  }

  SDL_MessageBoxData data{};
  data.flags = IconFlag(style) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.window = parent;
  data.title = utf8Caption.c_str();
  data.message = utf8Text.c_str();
  data.numbuttons = static_cast<int>(buttons.size());
  data.buttons = buttons.data();

  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return -1;
  if (HasButton(set.Ids, pressed)) return pressed;
  return HasButton(set.Ids, IDCANCEL) ? IDCANCEL : defaultId;
}
