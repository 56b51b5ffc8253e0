#pragma once
// A desktop appearance the test sets by hand.

#include "platform/SystemAppearance.h"

namespace vorn {

class FakeSystemAppearance final : public SystemAppearance {
public:
    explicit FakeSystemAppearance(bool dark = false) { setDark(dark); }
    void switchTo(bool dark) { setDark(dark); }
};

} // namespace vorn
