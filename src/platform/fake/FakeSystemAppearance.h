#pragma once
// A desktop appearance the test sets by hand.

#include "platform/SystemAppearance.h"

namespace vorn {

class FakeSystemAppearance final : public SystemAppearance {
public:
    explicit FakeSystemAppearance(bool dark = false, std::optional<Rgba> accent = std::nullopt)
    {
        setDark(dark);
        setAccent(accent);
    }
    void switchTo(bool dark) { setDark(dark); }
    void switchAccent(std::optional<Rgba> accent) { setAccent(accent); }
    void switchReduceMotion(bool reduce) { setReduceMotion(reduce); }
};

} // namespace vorn
