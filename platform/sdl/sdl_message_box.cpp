// The desktop's message box styles as SDL message boxes.
#include "platform/sdl/sdl_message_box.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/framework/terminate_request.h"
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

// SDL shows a box on X11 in a child process and waits for it; a terminate
// request caught meanwhile would wait with it until someone answers. The
// child inherited our signal handlers, so only SIGKILL ends it.
void EndBoxChildren() {
  DIR* proc = opendir("/proc");
  if (!proc) return;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* stat = std::fopen(path, "r");
    if (!stat) continue;
    long parent = 0;
    // pid (comm) state ppid: the name may hold blanks, so read past its ')'.
    char line[512];
    if (std::fgets(line, sizeof line, stat)) {
      const char* close = std::strrchr(line, ')');
      if (close) std::sscanf(close + 1, " %*c %ld", &parent);
    }
    std::fclose(stat);
    if (parent == self) kill(static_cast<pid_t>(pid), SIGKILL);
  }
  closedir(proc);
}

// While a box is up: ends it once a terminate request is pending.
class BoxWatch {
 public:
  BoxWatch()
      : thread_([this] {
          // Until the box is gone: the child may not exist yet at the
          // first look.
          while (!done_.load()) {
            if (InputTerminatePending()) EndBoxChildren();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  ~BoxWatch() {
    done_.store(true);
    thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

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

  // A run asked to end shows nothing more: nobody is left to answer.
  if (InputTerminatePending()) return -1;
  int pressed = -1;
  {
    const BoxWatch watch;
    if (SDL_ShowMessageBox(&data, &pressed) != 0 || InputTerminatePending()) return -1;
  }
  if (HasButton(set.Ids, pressed)) return pressed;
  return HasButton(set.Ids, IDCANCEL) ? IDCANCEL : defaultId;
}
