// A pointer for tests on a compositor with no input devices: one virtual
// pointer for the whole run, driven by lines on stdin, each answered with
// "ok" on stdout once the compositor has taken it.
//   abs X Y W H   to (X, Y) of an area W x H spanning the whole layout
//   move DX DY    by (DX, DY)
//   click         the left button pressed and released
//   press         the left button pressed (a drag: moves, then release)
//   release       the left button released
// Ends at the end of its input, with status 1 when the compositor has no
// virtual pointers or the connection fails.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "virtual-pointer-client.h"

namespace {

zwlr_virtual_pointer_manager_v1* manager = nullptr;
wl_seat* seat = nullptr;

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat) {
    seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kRegistry{OnGlobal, OnGlobalRemove};

uint32_t eventTime = 0;

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "virtual_pointer: no compositor\n");
    return 1;
  }
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, nullptr);
  wl_display_roundtrip(display);
  if (!manager) {
    std::fprintf(stderr, "virtual_pointer: the compositor has no virtual pointers\n");
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, seat);
  wl_display_roundtrip(display);
  std::cout << "ok" << std::endl;

  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    eventTime += 10;
    if (command == "abs") {
      uint32_t x = 0, y = 0, w = 1, h = 1;
      words >> x >> y >> w >> h;
      zwlr_virtual_pointer_v1_motion_absolute(pointer, eventTime, x, y, w, h);
    } else if (command == "move") {
      double dx = 0, dy = 0;
      words >> dx >> dy;
      zwlr_virtual_pointer_v1_motion(pointer, eventTime, wl_fixed_from_double(dx),
                                     wl_fixed_from_double(dy));
    } else if (command == "click") {
      zwlr_virtual_pointer_v1_button(pointer, eventTime, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
      zwlr_virtual_pointer_v1_frame(pointer);
      zwlr_virtual_pointer_v1_button(pointer, eventTime + 5, BTN_LEFT,
                                     WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (command == "press" || command == "release") {
      zwlr_virtual_pointer_v1_button(pointer, eventTime, BTN_LEFT,
                                     command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                        : WL_POINTER_BUTTON_STATE_RELEASED);
    } else {
      std::fprintf(stderr, "virtual_pointer: unknown command: %s\n", line.c_str());
      continue;
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    if (wl_display_roundtrip(display) < 0) return 1;
    std::cout << "ok" << std::endl;
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
