#pragma once
// Changing what a slot does while keeping what the user made of it: a title that only repeated the
// old target's name is cleared, icons that only stood for the old kind or target follow the new kind,
// and everything the user chose (their own symbol, a picture, the tint, the identity) stays.

#include "model/DuziAction.h"
#include "model/DuziActionKind.h"

namespace vorn {

// Nothing happens when the kind is the slot's kind. Changing to `empty` makes a new placeholder with
// a new identity. A target is kept for app, file, link and text slots and cleared for the others; a
// run slot keeps its run spec or gets an empty, reviewed shortcut run.
void changeKind(DuziAction& slot, DuziActionKind kind);

} // namespace vorn
