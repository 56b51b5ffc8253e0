#pragma once
// What the model asks of the approval store of runs and open targets: whether a digest is approved
// on this machine, approving one, and whether a Quick Action's workflow is harmless. The action
// engine owns the store and implements this; the model only builds digests and asks.

#include <string>

namespace vorn {

class DuziRunApprovals {
public:
    virtual ~DuziRunApprovals() = default;

    virtual bool isApproved(const std::string& digest) const = 0;
    // Adds the digest to the approvals of this machine unless it is there already.
    virtual void approve(const std::string& digest) = 0;
    // True when every step of the workflow bundle at the path is one of the built-in file and
    // clipboard steps that cannot do harm; false for anything else, a missing bundle included.
    virtual bool isHarmlessWorkflow(const std::string& path) const = 0;
};

} // namespace vorn
