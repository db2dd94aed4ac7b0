// Where the dialog keyboard moves the focus: through the tab stops in
// template order, within a group (from a control with the group style up to
// the next one), and to the control whose mnemonic was typed.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/win_types.h"

class DialogControl;
using ControlList = std::vector<std::unique_ptr<DialogControl>>;

// The next (or previous) enabled, visible tab stop after `from`, wrapping
// around; from null, the first (or last). Null when there is none.
DialogControl* NextTabStop(const ControlList& controls, const DialogControl* from, bool backward);

// [first, last) of the group that holds controls[index].
struct GroupRange {
  size_t First;
  size_t Last;
};
GroupRange GroupOf(const ControlList& controls, size_t index);

// The next (or previous) control of `from`'s group that can take the focus,
// wrapping around within the group; `from` itself when it is the only one.
DialogControl* NextInGroup(const ControlList& controls, const DialogControl* from, bool backward);

// The first enabled, visible control after `after` (wrapping, `after`
// itself last) whose mnemonic is `virtualKey`, or null.
DialogControl* FindMnemonic(const ControlList& controls, const DialogControl* after,
                            WPARAM virtualKey);

// The control that takes the focus for a static or group box's mnemonic:
// the next one in template order that can take it, or null.
DialogControl* FocusTargetAfter(const ControlList& controls, const DialogControl* label);
