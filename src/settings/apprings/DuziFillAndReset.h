#pragma once
// "Fill empty rings…" and "Reset to automatic buttons" on an app's tile: both plan an app ring's
// buttons again from the built-in commands, after a question. The fill only puts buttons on empty
// seats and missing rings; the reset replaces the first ring's buttons, so it asks unless the ring
// is automatic and was never customised.

#include "base/Uuid.h"
#include "model/DuziAppProfile.h"

#include <string>

namespace vorn {

class DuziAppRingsPageHost;

void confirmFillEmptyRings(DuziAppRingsPageHost& host, const std::string& appName, const DuziAppProfile& profile);
void confirmResetToAutomatic(DuziAppRingsPageHost& host, const std::string& appName, const DuziAppProfile& profile);
void resetToAutomaticNow(DuziAppRingsPageHost& host, const Uuid& profileID);

// Nothing the user made can be lost without a question: an imported ring or one made as "A new ring
// of its own" is neither automatic nor customised, and its buttons are the user's too.
bool resetAsksFirst(const DuziAppProfile& profile);

} // namespace vorn
