// Focus movement in a dialog, in template order.
#include "platform/dialogs/dialog_navigation.h"

#include "platform/dialogs/dialog_text.h"

namespace {

// Steps once through [first, last) from `index`, wrapping.
size_t Step(size_t index, size_t first, size_t last, bool backward) {
  // Over [2, 5), forward from 4 lands on 2 and backward from 2 lands on 4. The range must not be
  // empty.
  if (backward) return index == first ? last - 1 : index - 1;
  return index + 1 == last ? first : index + 1;
}

}  // namespace

size_t NextTabStop(const ControlFactList& controls, size_t from, bool backward) {
  const size_t count = controls.size();
  if (count == 0) return kNoControl;
  size_t index = from;
  if (index >= count) index = backward ? 0 : count - 1;  // so the first step lands on an end
  // A full round ends on the starting control, so a lone tab stop finds itself again.
  for (size_t n = 0; n < count; ++n) {
    index = Step(index, 0, count, backward);
    if (controls[index].TabStop && controls[index].CanTakeFocus) return index;
  }
  return kNoControl;
}

GroupRange GroupOf(const ControlFactList& controls, size_t index) {
  // Controls ahead of the first group start form a group from 0. With starts at 0 and 3 among five
  // controls, index 1 gives [0, 3) and index 4 gives [3, 5).
  size_t first = index;
  while (first > 0 && !controls[first].StartsGroup) --first;
  size_t last = index + 1;
  while (last < controls.size() && !controls[last].StartsGroup) ++last;
  return {first, last};
}

size_t NextInGroup(const ControlFactList& controls, size_t from, bool backward) {
  if (from >= controls.size()) return kNoControl;
  const GroupRange group = GroupOf(controls, from);
  size_t i = from;
  // Counting from 1 tries each other member once and leaves out the start.
  for (size_t n = 1; n < group.Last - group.First; ++n) {
    i = Step(i, group.First, group.Last, backward);
    if (controls[i].CanTakeFocus) return i;
  }
  return from;
}

size_t FindMnemonic(const ControlFactList& controls, size_t after, WPARAM virtualKey) {
  const size_t count = controls.size();
  if (count == 0 || virtualKey == 0) return kNoControl;
  size_t index = after;
  if (index >= count) index = count - 1;
  for (size_t n = 0; n < count; ++n) {
    index = Step(index, 0, count, false);
    const ControlFacts& c = controls[index];
    // Disabled and hidden controls are passed over, so their letter can reach another control that
    // shares it.
    if (!c.Enabled || !c.Visible) continue;
    if (MnemonicVirtualKey(ParseMnemonic(c.Text).Key) == virtualKey) return index;
  }
  return kNoControl;
}

size_t FocusTargetAfter(const ControlFactList& controls, size_t label) {
  if (label >= controls.size()) return kNoControl;
  // There is no wrapping here: a label with nothing focusable after it leads nowhere.
  for (size_t i = label + 1; i < controls.size(); ++i) {
    if (controls[i].CanTakeFocus) return i;
  }
  return kNoControl;
}
