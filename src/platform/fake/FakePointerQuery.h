#pragma once
// A pointer a test moves by setting `state`; none stands for a display that cannot be asked.

#include "platform/PointerQuery.h"

namespace vorn {

class FakePointerQuery final : public PointerQuery {
public:
    std::optional<PointerState> pointerState() override { return state; }
    std::optional<PointerState> state = PointerState{};
};

} // namespace vorn
