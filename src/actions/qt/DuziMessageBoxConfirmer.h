#pragma once
// The confirmation as a plain modal message box: a warning with the title and message, the whole
// detail (a command) in a read-only box that scrolls, and the buttons "Run" and "Cancel". It stays
// above other windows, and Escape or closing the box cancels.

#include "actions/DuziConfirmer.h"

namespace vorn {

class DuziMessageBoxConfirmer final : public DuziConfirmer {
public:
    bool confirm(const DuziConfirmationText& text) override;
};

} // namespace vorn
