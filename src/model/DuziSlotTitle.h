#pragma once
// The title a slot shows: its own title, or one made from what it does.

#include "model/DuziAction.h"
#include "model/DuziConfiguration.h"

#include <string>

namespace vorn {

// The slot's own title when it has one; otherwise by kind: the app's or file's name, a link's host,
// the keystroke, the run's summary, the text's first line, the name of the ring a group slot opens
// (looked up in the configuration), or the kind's word when none of these is there.
std::string displayTitle(const DuziAction& slot, const DuziConfiguration& configuration);

} // namespace vorn
