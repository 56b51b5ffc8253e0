#pragma once
// The facts every pressed control of the kit shares (a button, a chip, a header, a menu button).

#include "kit/qt/KitAccessible.h"

namespace vorn {

// Its role and name, press as its default action and the keyboard's focus as its second, none while
// disabled.
KitAccessibleFacts kitPressableFacts(QAccessible::Role role, const QString& name, bool enabled);

} // namespace vorn
