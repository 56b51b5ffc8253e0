#pragma once
// The controller's undo history as the ring page sees it: how many steps can be undone and redone,
// and the two moves. The program answers it with the ring controller.

#include "base/Published.h"

#include <cstddef>

namespace vorn {

class DuziEditHistory {
public:
    virtual ~DuziEditHistory() = default;
    virtual Published<std::size_t>& undoDepth() = 0;
    virtual Published<std::size_t>& redoDepth() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
};

} // namespace vorn
