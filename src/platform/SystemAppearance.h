#pragma once
// Whether the desktop is in its dark appearance, and when that changes. The settings window's look
// follows it while the user's scheme is "follow the system".

#include "base/Published.h"

namespace vorn {

class SystemAppearance {
public:
    virtual ~SystemAppearance() = default;

    // True while the desktop prefers dark; observers hear every change.
    Published<bool>& dark() { return dark_; }

protected:
    void setDark(bool dark) { dark_.set(dark); }

private:
    Published<bool> dark_{false};
};

} // namespace vorn
