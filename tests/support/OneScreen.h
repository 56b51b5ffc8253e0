#pragma once
// One main screen of a given size at 60 Hz with the pointer resting at its centre, for tests that
// open panels without a display to ask.

#include "platform/PointerQuery.h"
#include "platform/ScreenInfo.h"

namespace vorn::test {

class OneScreen final : public ScreenInfo {
public:
    OneScreen(int width, int height) : width_(width), height_(height) {}
    std::vector<ScreenDescription> screens() const override { return {{"main", {0, 0, double(width_), double(height_)}, 1.0, 60, true}}; }
    std::optional<ScreenPoint> pointer() const override { return ScreenPoint{double(width_ / 2), double(height_ / 2)}; }

private:
    int width_;
    int height_;
};

class PointerAtRest final : public PointerQuery {
public:
    PointerAtRest(int x, int y) : x_(x), y_(y) {}
    std::optional<PointerState> pointerState() override { return PointerState{x_, y_, 0, 0, 0}; }

private:
    int x_;
    int y_;
};

} // namespace vorn::test
