#pragma once
// A "Fine-tune" group under a look card: its header opens a card of finer rows (built when it opens,
// so their search anchors appear with them); a search jump to one of its rows opens it.

#include "kit/qt/DuziCard.h"
#include "kit/qt/VDFineTune.h"

#include <functional>

namespace vorn {

class DuziPageStack;
struct DuziLookContext;

// Adds the group to the stack; `fill` adds the rows (and dividers) to the card it is given.
VDFineTune* addFineTune(DuziPageStack& stack, const DuziLookContext& context, std::vector<std::string> holds,
                        std::function<void(DuziCard&)> fill);

} // namespace vorn
