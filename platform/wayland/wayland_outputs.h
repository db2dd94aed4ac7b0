// The compositor's outputs as the saver sees them: each one's current mode
// in real pixels, its scale and refresh, and its place in the desktop's
// layout in logical points. The place comes from zxdg_output_manager_v1
// where it is offered: wl_output.geometry's position is only the
// compositor's guess at a physical one (sway sends 0,0 for every output),
// so a pointer crossing from one output to the next would seem to jump by
// a whole output's width.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct wl_output;
struct wl_registry;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

class WaylandOutputs;

struct WaylandOutput {
  WaylandOutputs* Owner = nullptr;
  uint32_t Name = 0;  // the registry's
  wl_output* Handle = nullptr;
  zxdg_output_v1* Xdg = nullptr;
  int X = 0;  // logical, in the desktop's layout
  int Y = 0;
  int Width = 0;  // logical; 0 until xdg-output tells it
  int Height = 0;
  int ModeWidth = 0;  // the current mode, in real pixels, before the transform
  int ModeHeight = 0;
  int Scale = 1;
  int RefreshMhz = 0;
  int Transform = 0;  // a wl_output_transform

  // The mode's size as the output shows it upright; 0 until told.
  int RealWidth() const;
  int RealHeight() const;
  // The compositor closed the saver's surface here: none is made again.
  bool Refused = false;
};

class WaylandOutputs {
 public:
  WaylandOutputs() = default;
  WaylandOutputs(const WaylandOutputs&) = delete;
  WaylandOutputs& operator=(const WaylandOutputs&) = delete;
  ~WaylandOutputs() { Release(); }

  // A wl_output global (version 2 at least: it tells its scale).
  void Add(wl_registry* registry, uint32_t name, uint32_t version);
  // The layout's positions, for the outputs bound so far and those to come.
  void UseXdgOutputs(zxdg_output_manager_v1* manager);
  // Forgets the output of that registry name, if it is one; true then.
  bool Remove(uint32_t name);
  const std::vector<std::unique_ptr<WaylandOutput>>& All() const { return outputs_; }
  bool Empty() const { return outputs_.empty(); }
  // Whether an output came, went or told a new mode, scale, transform or
  // place since the last call.
  bool TakeChanges();
  // Gives every output and the manager back (the connection still up).
  void Release();
  // Forgets them all without a word to the compositor (a lost connection).
  void Forget();

  // ---- what the listeners call ----
  void Changed() { changed_ = true; }

 private:
  void BindXdg(WaylandOutput& output);

  zxdg_output_manager_v1* xdgManager_ = nullptr;
  std::vector<std::unique_ptr<WaylandOutput>> outputs_;
  bool changed_ = false;
};
