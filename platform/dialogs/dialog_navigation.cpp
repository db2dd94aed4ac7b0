// Focus movement in a dialog, in template order.
#include "platform/dialogs/dialog_navigation.h"

#include "platform/dialogs/dialog_control.h"
#include "platform/dialogs/dialog_text.h"

namespace {

// The position of `control` in the list, or `count` when it is not there.
size_t IndexOf(const ControlList& controls, const DialogControl* control) {
  for (size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].get() == control) return i;
  }
  return controls.size();
}

// Steps once through [first, last) from `index`, wrapping.
size_t Step(size_t index, size_t first, size_t last, bool backward) {
  if (backward) return index == first ? last - 1 : index - 1;
  return index + 1 == last ? first : index + 1;
}

}  // namespace

DialogControl* NextTabStop(const ControlList& controls, const DialogControl* from, bool backward) {
  const size_t count = controls.size();
  if (count == 0) return nullptr;
  size_t index = IndexOf(controls, from);
  if (index == count) index = backward ? 0 : count - 1;  // so the first step lands on an end
  for (size_t n = 0; n < count; ++n) {
    index = Step(index, 0, count, backward);
    DialogControl* c = controls[index].get();
    if (c->IsTabStop() && c->CanTakeFocus()) return c;
  }
  return nullptr;
}

GroupRange GroupOf(const ControlList& controls, size_t index) {
  size_t first = index;
  while (first > 0 && !controls[first]->StartsGroup()) --first;
  size_t last = index + 1;
  while (last < controls.size() && !controls[last]->StartsGroup()) ++last;
  return {first, last};
}

DialogControl* NextInGroup(const ControlList& controls, const DialogControl* from, bool backward) {
  const size_t index = IndexOf(controls, from);
  if (index == controls.size()) return nullptr;
  const GroupRange group = GroupOf(controls, index);
  size_t i = index;
  for (size_t n = 1; n < group.Last - group.First; ++n) {
    i = Step(i, group.First, group.Last, backward);
    if (controls[i]->CanTakeFocus()) return controls[i].get();
  }
  return const_cast<DialogControl*>(from);
}

DialogControl* FindMnemonic(const ControlList& controls, const DialogControl* after,
                            WPARAM virtualKey) {
  const size_t count = controls.size();
  if (count == 0 || virtualKey == 0) return nullptr;
  size_t index = IndexOf(controls, after);
  if (index == count) index = count - 1;
  for (size_t n = 0; n < count; ++n) {
    index = Step(index, 0, count, false);
    DialogControl* c = controls[index].get();
    if (!c->IsEnabled() || !c->IsVisible()) continue;
    if (MnemonicVirtualKey(ParseMnemonic(c->Text()).Key) == virtualKey) return c;
  }
  return nullptr;
}

DialogControl* FocusTargetAfter(const ControlList& controls, const DialogControl* label) {
  for (size_t i = IndexOf(controls, label) + 1; i < controls.size(); ++i) {
    if (controls[i]->CanTakeFocus()) return controls[i].get();
  }
  return nullptr;
}
