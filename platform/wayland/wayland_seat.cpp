// The seat's pointer and keyboard (wayland_seat.h).
#include "platform/wayland/wayland_seat.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>

#include "platform/framework/input.h"
#include "platform/wayland/xkb_keys.h"

namespace {

// The `data` of each listener is the seat that passed `this` when it added the listener, so a
// WaylandSeat has to stay at one address as long as its proxies live; its copying is deleted.
WaylandSeat& Of(void* data) { return *static_cast<WaylandSeat*>(data); }

void OnCapabilities(void* data, wl_seat*, uint32_t capabilities) {
  Of(data).Capabilities(capabilities);
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener{OnCapabilities, OnSeatName};

void OnPointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                    wl_fixed_t y) {
  Of(data).PointerEnter(serial, surface, x, y);
}
void OnPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*) { Of(data).PointerLeave(); }
void OnPointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
  Of(data).PointerMotion(x, y);
}
void OnPointerButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button,
                     uint32_t state) {
  Of(data).PointerButton(button, state);
}
void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void OnPointerFrame(void*, wl_pointer*) {}
void OnAxisSource(void*, wl_pointer*, uint32_t) {}
void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
void OnAxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
// Events the seat has no use for still get an empty function: libwayland aborts the program when
// an event meets a null entry. The entries stand in the protocol's order.
const wl_pointer_listener kPointerListener{OnPointerEnter, OnPointerLeave, OnPointerMotion,
                                           OnPointerButton, OnAxis, OnPointerFrame,
                                           OnAxisSource, OnAxisStop, OnAxisDiscrete,
                                           OnAxisValue120};

void OnKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  Of(data).Keymap(format, fd, size);
}
void OnKeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void OnKeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface* surface) {
  Of(data).KeyboardLeave(surface);
}
void OnKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  Of(data).Key(key, state);
}
void OnModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                 uint32_t locked, uint32_t group) {
  Of(data).Modifiers(depressed, latched, locked, group);
}
void OnRepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener{OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                             OnKey,    OnModifiers,     OnRepeatInfo};

// The release requests came with later versions of their interfaces; an
// object bound at an older one is only forgotten.
void Release(wl_seat* seat) {
  // The seat's release request dates from version 5: a seat bound at 5 is released, one bound at 4
  // only has its proxy destroyed on this side.
  if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION) {
    wl_seat_release(seat);
  } else {
    wl_seat_destroy(seat);
  }
}
void Release(wl_pointer* pointer) {
  if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) {
    wl_pointer_release(pointer);
  } else {
    wl_pointer_destroy(pointer);
  }
}
void Release(wl_keyboard* keyboard) {
  if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
    wl_keyboard_release(keyboard);
  } else {
    wl_keyboard_destroy(keyboard);
  }
}

}  // namespace

void WaylandSeat::Bind(wl_registry* registry, uint32_t name, uint32_t version) {
  // A bound seat turns further globals away. After Release or Forget `seat_` is null again, so the
  // same object can bind anew.
  if (seat_) return;
  // Asking for more than the compositor offers is a protocol error, and the cap keeps out events
  // newer than version 5. An offer of 8 binds at 5, an offer of 3 at 3.
  seat_ = static_cast<wl_seat*>(
      wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
  wl_seat_add_listener(seat_, &kSeatListener, this);
  // Keymap needs this context to compile what the keyboard sends. If it can't be made, `keyState_`
  // stays null and keys go by their number alone.
  if (!xkb_) xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
}

void WaylandSeat::Capabilities(uint32_t capabilities) {
  const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  // The event carries the whole set of capabilities, not a change, so it is held against the
  // devices already there. The same set twice does nothing; a lost bit gives the device back, and
  // a later one fetches a new device.
  if (hasPointer && !pointer_) {
    pointer_ = wl_seat_get_pointer(seat_);
    wl_pointer_add_listener(pointer_, &kPointerListener, this);
  } else if (!hasPointer && pointer_) {
    ::Release(pointer_);
    pointer_ = nullptr;
    // HideCursor and PointerMotion both ask `pointerOn_`, so nothing more is done for a surface
    // the lost pointer was on.
    pointerOn_ = nullptr;
  }
  if (hasKeyboard && !keyboard_) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
  } else if (!hasKeyboard && keyboard_) {
    ::Release(keyboard_);
    // The keymap and its state stay until a new keyboard sends its own keymap.
    keyboard_ = nullptr;
  }
}

void WaylandSeat::HideCursor() {
  // A null surface as the cursor image hides the cursor. The compositor heeds the request only
  // with the serial of the latest enter, which is why PointerEnter keeps it.
  if (pointer_ && pointerOn_) wl_pointer_set_cursor(pointer_, enterSerial_, nullptr, 0, 0);
}

void WaylandSeat::PointerEnter(uint32_t serial, wl_surface* surface, wl_fixed_t x,
                               wl_fixed_t y) {
  pointerOn_ = surface;
  enterSerial_ = serial;
  // The cursor's image is undefined after each enter until the client sets it. This comes after
  // both assignments, as HideCursor reads them.
  HideCursor();
  // wl_fixed_t counts in 256ths: 2688 becomes 10.5.
  owner_.PointerAt(surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void WaylandSeat::PointerLeave() {
  pointerOn_ = nullptr;
  owner_.PointerLeft();
}

void WaylandSeat::PointerMotion(wl_fixed_t x, wl_fixed_t y) {
  // A motion event names no surface, so the position belongs to the one last entered.
  if (pointerOn_) owner_.PointerAt(pointerOn_, wl_fixed_to_double(x), wl_fixed_to_double(y));
}

void WaylandSeat::PointerButton(uint32_t button, uint32_t state) {
  // Told before the button is looked at, so that a side button, which the switch drops, still ends
  // a wait for input.
  owner_.InputCame();
  MouseButton which = MouseButton::Left;
  switch (button) {
    case BTN_LEFT: which = MouseButton::Left; break;
    case BTN_RIGHT: which = MouseButton::Right; break;
    case BTN_MIDDLE: which = MouseButton::Middle; break;
    default: return;
  }
  if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
    InputButtonDown(which);
  } else {
    InputButtonUp(which);
  }
}

// The descriptor is this method's to close, on every path. A keymap that can't be used leaves the
// previous one and its state in force.
void WaylandSeat::Keymap(uint32_t format, int fd, uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !xkb_) {
    close(fd);
    return;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // A mapping outlives its descriptor, so closing here also serves the failed mmap below.
  close(fd);
  if (text == MAP_FAILED) return;
  xkb_keymap* keymap = xkb_keymap_new_from_string(xkb_, static_cast<const char*>(text),
                                                  XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  if (!keymap) return;
  if (keyState_) xkb_state_unref(keyState_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  // A fresh state has no modifier set and stands at the first layout until Modifiers brings the
  // compositor's masks.
  keyState_ = xkb_state_new(keymap_);
}

void WaylandSeat::KeyboardLeave(wl_surface* surface) { owner_.KeyboardLeft(surface); }

void WaylandSeat::Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked,
                            uint32_t group) {
  // The compositor works out the masks, so Key never feeds presses into the state itself. `group`
  // goes in as the locked layout; the depressed and latched layouts stay 0.
  if (keyState_) xkb_state_update_mask(keyState_, depressed, latched, locked, 0, 0, group);
}

void WaylandSeat::Key(uint32_t key, uint32_t state) {
  owner_.InputCame();
  // Key numbers are the kernel's; xkb counts from 8.
  const uint32_t symbol = keyState_ ? xkb_state_key_get_one_sym(keyState_, key + 8) : 0;
  const WPARAM code = VirtualKeyOfXkb(symbol, key);
  // The call gives -1 when the keymap knows no such modifier, so only a value above 0 counts as
  // Alt held.
  const bool alt = keyState_ && xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_ALT,
                                                             XKB_STATE_MODS_EFFECTIVE) > 0;
  if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
    InputKeyDown(code, alt);
  } else {
    InputKeyUp(code, alt);
  }
}

void WaylandSeat::Release() {
  // The `::` is needed: a plain Release here would find the member. The devices go before the seat
  // they came from, and Forget then clears the pointers, so a second call, such as the
  // destructor's, finds nothing to give back.
  if (pointer_) ::Release(pointer_);
  if (keyboard_) ::Release(keyboard_);
  if (seat_) ::Release(seat_);
  Forget();
}

void WaylandSeat::Forget() {
  pointer_ = nullptr;
  keyboard_ = nullptr;
  seat_ = nullptr;
  pointerOn_ = nullptr;
  // The proxies above are only dropped, but the xkb objects live in this process and are freed
  // whether or not the connection still stands.
  if (keyState_) xkb_state_unref(keyState_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (xkb_) xkb_context_unref(xkb_);
  keyState_ = nullptr;
  keymap_ = nullptr;
  xkb_ = nullptr;
}
