// Where the dialog keyboard moves the focus: through the tab stops in
// template order, within a group (from a control with the group style up to
// the next one), and to the control whose mnemonic was typed. It works on
// plain facts about the controls, by position in template order, and knows
// nothing of the control objects themselves.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/win_types.h"

// What navigation needs to know of one control.
struct ControlFacts {
  bool TabStop = false;
  bool StartsGroup = false;
  bool Enabled = false;
  bool Visible = false;
  bool CanTakeFocus = false;  // an enabled, visible button
  const char* Text = "";      // with its mnemonic, if any
};
using ControlFactList = std::vector<ControlFacts>;

// No control: as an argument, none is focused; as an answer, none fits.
constexpr size_t kNoControl = static_cast<size_t>(-1);

// The next (or previous) enabled, visible tab stop after `from`, wrapping
// around; from none, the first (or last).
size_t NextTabStop(const ControlFactList& controls, size_t from, bool backward);

// [first, last) of the group that holds controls[index].
struct GroupRange {
  size_t First;
  size_t Last;
};
GroupRange GroupOf(const ControlFactList& controls, size_t index);

// The next (or previous) control of `from`'s group that can take the focus,
// wrapping around within the group; `from` itself when it is the only one.
size_t NextInGroup(const ControlFactList& controls, size_t from, bool backward);

// The first enabled, visible control after `after` (wrapping, `after`
// itself last) whose mnemonic is `virtualKey`.
size_t FindMnemonic(const ControlFactList& controls, size_t after, WPARAM virtualKey);

// The control that takes the focus for a static or group box's mnemonic:
// the next one in template order that can take it.
size_t FocusTargetAfter(const ControlFactList& controls, size_t label);
