#pragma once
// Where Ctrl+Z and Ctrl+Shift+Z go in the settings window: to the focused text field's own undo when
// one has the focus, else to the ring edits' history.

#include "settings/preview/DuziHistoryKeys.h"

namespace vorn {

class DuziEditHistory;

// True when the focus is in a line or text edit.
bool historyTextFieldFocused();
// Undoes or redoes in the focused text field or the ring history, as the keys route; false when
// nothing was there to take it.
bool routeHistoryKey(bool redo, DuziEditHistory& history);

} // namespace vorn
