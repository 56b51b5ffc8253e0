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
// While a group opens or closes it changes its own height; `stack` lays its children out again and
// `placed` lets the page around it grow or shrink with it, so nothing below is covered or left behind.
void followGroupHeights(DuziPageStack* stack, QWidget* page, std::function<void()> placed);

VDFineTune* addFineTune(DuziPageStack& stack, const DuziLookContext& context, std::vector<std::string> holds,
                        std::function<void(DuziCard&)> fill);

} // namespace vorn
