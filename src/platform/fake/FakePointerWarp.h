#pragma once
// Records every warp and moves the fake pointer it was given, as the display server would.

#include "platform/PointerWarp.h"
#include "platform/fake/FakePointerQuery.h"

#include <utility>
#include <vector>

namespace vorn {

class FakePointerWarp final : public PointerWarp {
public:
    explicit FakePointerWarp(FakePointerQuery& pointer) : pointer_(pointer) {}
    bool warpTo(int x, int y) override
    {
        warps.emplace_back(x, y);
        if (!pointer_.state) return false;
        pointer_.state->x = x;
        pointer_.state->y = y;
        return true;
    }
    std::vector<std::pair<int, int>> warps;

private:
    FakePointerQuery& pointer_;
};

} // namespace vorn
