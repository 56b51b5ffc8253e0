#pragma once
// A screen that shows one fixed picture (a colour unless set): captures are cut from it, and counted. A
// reduced capture comes at its reduced size straight away, as from a server that shrinks before reading.

#include "platform/ScreenBackdrop.h"

namespace vorn {

class FakeScreenBackdrop final : public ScreenBackdrop {
public:
    FakeScreenBackdrop(int width = 1920, int height = 1080, std::uint32_t rgb = 0x3060C0)
        : width_(width), height_(height), rgb_(rgb) {}

    std::optional<ScreenCapture> capture(const ScreenArea& area, const std::vector<std::uint64_t>& ownWindows) override
    {
        return captureReduced(area, ownWindows, 1);
    }

    std::optional<ScreenCapture> captureReduced(const ScreenArea& area, const std::vector<std::uint64_t>&, int divisor) override
    {
        ++captures;
        const auto clipped = clipScreenArea(area, width_, height_);
        if (!clipped || unreadable || (divisor != 1 && divisor != 2 && divisor != 4)) return std::nullopt;
        ScreenCapture out;
        out.area = *clipped;
        out.divisor = divisor;
        out.image.width = (clipped->width + divisor - 1) / divisor;
        out.image.height = (clipped->height + divisor - 1) / divisor;
        out.image.rgba.resize(static_cast<std::size_t>(out.image.width) * static_cast<std::size_t>(out.image.height) * 4);
        for (std::size_t i = 0; i < out.image.rgba.size(); i += 4) {
            out.image.rgba[i] = static_cast<std::uint8_t>(rgb_ >> 16);
            out.image.rgba[i + 1] = static_cast<std::uint8_t>(rgb_ >> 8);
            out.image.rgba[i + 2] = static_cast<std::uint8_t>(rgb_);
            out.image.rgba[i + 3] = 255;
        }
        return out;
    }

    int captures = 0;
    bool unreadable = false;

private:
    int width_;
    int height_;
    std::uint32_t rgb_;
};

} // namespace vorn
