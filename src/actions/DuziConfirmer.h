#pragma once
// Asks the user to confirm a run or an opening that has not been confirmed on this computer. The
// question is modal: `confirm` returns once the user has answered, true for "Run". A dialog that
// cannot be shown answers false, so nothing unconfirmed ever runs.

#include "actions/DuziOpenConcern.h"

namespace vorn {

class DuziConfirmer {
public:
    virtual ~DuziConfirmer() = default;
    virtual bool confirm(const DuziConfirmationText& text) = 0;
};

} // namespace vorn
