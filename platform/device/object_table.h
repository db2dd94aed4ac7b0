// The device's object tables: each kind of object lives in a table of slots,
// and a handle is the slot number plus the slot's generation at the time the
// object was made. Releasing an object bumps its slot's generation, so an old
// handle to a reused slot no longer resolves; lookups are two compares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win_types.h"

namespace device {

template <class Tag, class T>
class ObjectTable {
 public:
  // The low bits hold slot number + 1 (so no live handle is 0), the high
  // bits the generation; a slot is reused 4096 times before a stale handle
  // could match again.
  static constexpr uint32_t kIndexBits = 20;
  static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
  static constexpr uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;

  // A null handle when the table is full (about a million live objects).
  Handle<Tag> Add(std::unique_ptr<T> object) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= kIndexMask) return {};
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.object = std::move(object);
    ++live_;
    return Handle<Tag>{(slot.generation << kIndexBits) | (index + 1)};
  }

  T* Get(Handle<Tag> handle) const {
    const uint32_t index = (handle.value & kIndexMask) - 1;
    if (index >= slots_.size()) return nullptr;  // also catches the null handle
    const Slot& slot = slots_[index];
    if (slot.generation != handle.value >> kIndexBits) return nullptr;
    return slot.object.get();
  }

  bool Remove(Handle<Tag> handle) {
    if (!Get(handle)) return false;
    const uint32_t index = (handle.value & kIndexMask) - 1;
    Slot& slot = slots_[index];
    slot.object.reset();
    slot.generation = (slot.generation + 1) & kGenerationMask;
    free_.push_back(index);
    --live_;
    return true;
  }

  size_t LiveCount() const { return live_; }

  // Calls f(handle, object) for every live object; f may not add or remove.
  template <class F>
  void ForEach(F f) const {
    for (size_t i = 0; i < slots_.size(); ++i) {
      const Slot& slot = slots_[i];
      if (slot.object) {
        f(Handle<Tag>{(slot.generation << kIndexBits) | static_cast<uint32_t>(i + 1)},
          *slot.object);
      }
    }
  }

 private:
  struct Slot {
    uint32_t generation = 1;
    std::unique_ptr<T> object;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

}  // namespace device
