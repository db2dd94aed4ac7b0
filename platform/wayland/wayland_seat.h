// The seat: the pointer and the keyboard, turned into the desktop's input.
// Buttons and keys go straight to the input calls, keys through xkb to the
// desktop's virtual-key codes; pointer positions go to the seat's owner,
// which alone knows where the surfaces lie in the layout. No cursor is shown
// over the saver's surfaces.
#pragma once

#include <wayland-util.h>  // wl_fixed_t

#include <cstdint>

struct wl_keyboard;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

class SeatOwner {
 public:
  virtual ~SeatOwner() = default;
  // The pointer is at `x`, `y` (logical points) on `surface`: entered
  // there, or moved.
  virtual void PointerAt(wl_surface* surface, double x, double y) = 0;
  // The pointer left the saver's surfaces.
  virtual void PointerLeft() = 0;
  // The keyboard's focus left `surface`.
  virtual void KeyboardLeft(wl_surface* surface) = 0;
  // Anything came from the seat (a wait for input ends).
  virtual void InputCame() = 0;
};

class WaylandSeat {
 public:
  explicit WaylandSeat(SeatOwner& owner) : owner_(owner) {}
  WaylandSeat(const WaylandSeat&) = delete;
  WaylandSeat& operator=(const WaylandSeat&) = delete;
  ~WaylandSeat() { Release(); }

  // The first wl_seat global; later ones are left alone.
  void Bind(wl_registry* registry, uint32_t name, uint32_t version);
  bool Bound() const { return seat_ != nullptr; }
  bool HasPointer() const { return pointer_ != nullptr; }
  // Hides the cursor again over the surface the pointer entered last: a
  // compositor may show its own cursor image when outputs change, without a
  // new enter (sway, when an output is added).
  void HideCursor();
  // Gives the seat and its devices back (the connection still up).
  void Release();
  // Forgets them without a word to the compositor (a lost connection).
  void Forget();

  // ---- what the listeners call ----
  void Capabilities(uint32_t capabilities);
  void PointerEnter(uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
  void PointerLeave();
  void PointerMotion(wl_fixed_t x, wl_fixed_t y);
  void PointerButton(uint32_t button, uint32_t state);
  void Keymap(uint32_t format, int fd, uint32_t size);
  void KeyboardLeave(wl_surface* surface);
  void Key(uint32_t key, uint32_t state);
  void Modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);

 private:
  SeatOwner& owner_;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  // The surface the pointer is on, and the serial of its enter.
  wl_surface* pointerOn_ = nullptr;
  uint32_t enterSerial_ = 0;
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* keyState_ = nullptr;
};
