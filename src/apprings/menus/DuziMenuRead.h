#pragma once
// What one read of a running app's menu commands gave: the commands, and whether the answer is still
// to come. An app that has no shortcut commands answers with none; an app whose menus did not come in
// time (the read gave up, or a whole capture of them is still under way) may answer later, and a ring
// planned from such a read is planned again once they are kept.

#include "apprings/menus/DuziDiscoveredCommand.h"

#include <utility>
#include <vector>

namespace vorn {

struct DuziMenuRead {
    std::vector<DuziDiscoveredCommand> commands;
    bool stillComing = false;

    DuziMenuRead() = default;
    // A read that answered: the commands are all there are.
    DuziMenuRead(std::vector<DuziDiscoveredCommand> answered) : commands(std::move(answered)) {} // NOLINT: implicit on purpose
    // A read that did not answer in time; `partial` holds what came before it stopped.
    static DuziMenuRead cameTooLate(std::vector<DuziDiscoveredCommand> partial = {})
    {
        DuziMenuRead read(std::move(partial));
        read.stillComing = true;
        return read;
    }

    friend bool operator==(const DuziMenuRead&, const DuziMenuRead&) = default;
};

} // namespace vorn
