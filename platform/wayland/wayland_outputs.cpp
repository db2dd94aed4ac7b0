// The outputs and what they tell of themselves (wayland_outputs.h). Only a
// value that differs from the one kept counts as a change: compositors
// repeat whole descriptions now and then.
#include "platform/wayland/wayland_outputs.h"

#include <wayland-client.h>

#include <algorithm>

#include "xdg-output-unstable-v1-client.h"

namespace {

// The listeners below pass what they are told through here, and a new value raises the owner's
// flag, which TakeChanges() later hands over. Field and value share one type, hence the casts at
// the calls.
template <typename T>
void Set(WaylandOutput& output, T& field, T value) {
  if (field == value) return;
  field = value;
  output.Owner->Changed();
}

// The data pointer is the output's own address, given when its listener was added. It stays valid
// as the list grows because the list holds the outputs by unique_ptr.
WaylandOutput& Of(void* data) { return *static_cast<WaylandOutput*>(data); }

// Without xdg-output the geometry's position is all there is.
void OnGeometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                const char*, const char*, int32_t transform) {
  WaylandOutput& output = Of(data);
  Set(output, output.Transform, static_cast<int>(transform));
  // Once xdg-output is bound, a later geometry event must not overwrite the logical position with
  // this one. The transform above is taken either way.
  if (output.Xdg) return;
  Set(output, output.X, static_cast<int>(x));
  Set(output, output.Y, static_cast<int>(y));
}
void OnMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height,
            int32_t refresh) {
  // Modes not in use may be announced too, and taking one would give a wrong pixel size.
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  WaylandOutput& output = Of(data);
  Set(output, output.ModeWidth, static_cast<int>(width));
  Set(output, output.ModeHeight, static_cast<int>(height));
  Set(output, output.RefreshMhz, static_cast<int>(refresh));
}
// Values are taken as each event comes, so nothing waits for this. The empty handler is still
// needed, since libwayland aborts on an event whose listener entry is null.
void OnDone(void*, wl_output*) {}
void OnScale(void* data, wl_output*, int32_t factor) {
  WaylandOutput& output = Of(data);
  // Kept at 1 or more, so that sizes multiplied by it cannot become zero or negative.
  Set(output, output.Scale, std::max(1, static_cast<int>(factor)));
}
void OnName(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener{OnGeometry, OnMode, OnDone, OnScale, OnName, OnName};

void OnLogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
  WaylandOutput& output = Of(data);
  Set(output, output.X, static_cast<int>(x));
  Set(output, output.Y, static_cast<int>(y));
}
void OnLogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
  WaylandOutput& output = Of(data);
  Set(output, output.Width, static_cast<int>(width));
  Set(output, output.Height, static_cast<int>(height));
}
void OnXdgDone(void*, zxdg_output_v1*) {}
void OnXdgName(void*, zxdg_output_v1*, const char*) {}
const zxdg_output_v1_listener kXdgListener{OnLogicalPosition, OnLogicalSize, OnXdgDone,
                                           OnXdgName, OnXdgName};

// The release request came with version 3; an output bound at an older
// one is only forgotten.
void ReleaseOutput(wl_output* output) {
  if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(output);
  } else {
    wl_output_destroy(output);
  }
}

// The xdg object goes before the output it was made from.
void Release(WaylandOutput& output) {
  if (output.Xdg) zxdg_output_v1_destroy(output.Xdg);
  ReleaseOutput(output.Handle);
  output.Xdg = nullptr;
  output.Handle = nullptr;
}

// Quarter turns swap width and height, mirrored or not; a half turn leaves them as they are.
bool Turned(int transform) {
  return transform == WL_OUTPUT_TRANSFORM_90 || transform == WL_OUTPUT_TRANSFORM_270 ||
         transform == WL_OUTPUT_TRANSFORM_FLIPPED_90 ||
         transform == WL_OUTPUT_TRANSFORM_FLIPPED_270;
}

}  // namespace

// A 3840x2160 mode turned by 90 degrees gives a real width of 2160 and a real height of 3840.
int WaylandOutput::RealWidth() const { return Turned(Transform) ? ModeHeight : ModeWidth; }
int WaylandOutput::RealHeight() const { return Turned(Transform) ? ModeWidth : ModeHeight; }

void WaylandOutputs::Add(wl_registry* registry, uint32_t name, uint32_t version) {
  auto output = std::make_unique<WaylandOutput>();
  output->Owner = this;
  output->Name = name;
  // Binding above the offered version is a protocol error, hence the minimum; 3 is enough for the
  // release request.
  output->Handle = static_cast<wl_output*>(
      wl_registry_bind(registry, name, &wl_output_interface, std::min(version, 3u)));
  wl_output_add_listener(output->Handle, &kOutputListener, output.get());
  // The manager may be announced before or after an output: this covers the outputs that follow
  // it, UseXdgOutputs() those already here.
  if (xdgManager_) BindXdg(*output);
  outputs_.push_back(std::move(output));
  changed_ = true;
}

void WaylandOutputs::UseXdgOutputs(zxdg_output_manager_v1* manager) {
  xdgManager_ = manager;
  for (const auto& output : outputs_) BindXdg(*output);
}

void WaylandOutputs::BindXdg(WaylandOutput& output) {
  // A second object for the same output would overwrite the pointer to the first, which could then
  // not be destroyed.
  if (output.Xdg) return;
  output.Xdg = zxdg_output_manager_v1_get_xdg_output(xdgManager_, output.Handle);
  zxdg_output_v1_add_listener(output.Xdg, &kXdgListener, &output);
}

// The registry reports a removed global by number only, so false tells the caller that the number
// was not an output's.
bool WaylandOutputs::Remove(uint32_t name) {
  auto gone = std::find_if(outputs_.begin(), outputs_.end(),
                           [name](const std::unique_ptr<WaylandOutput>& o) { return o->Name == name; });
  if (gone == outputs_.end()) return false;
  ::Release(**gone);
  // Erasing frees the struct that the listeners point to, so its proxies had to be destroyed
  // first.
  outputs_.erase(gone);
  changed_ = true;
  return true;
}

bool WaylandOutputs::TakeChanges() {
  const bool changed = changed_;
  changed_ = false;
  return changed;
}

// Leaves everything empty, so the destructor's call after an earlier one does nothing.
void WaylandOutputs::Release() {
  for (const auto& output : outputs_) ::Release(*output);
  outputs_.clear();
  if (xdgManager_) zxdg_output_manager_v1_destroy(xdgManager_);
  xdgManager_ = nullptr;
}

// With the list and the manager gone, the destructor's Release() finds nothing to send on the dead
// connection.
void WaylandOutputs::Forget() {
  outputs_.clear();
  xdgManager_ = nullptr;
}
