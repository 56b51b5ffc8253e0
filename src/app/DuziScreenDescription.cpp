/*
 * Numbers the screens from 0 and joins the pieces built from each one's frame, scale, refresh rate
 * and tags. Sizes and positions lose their fraction, while the scale keeps its shortest exact
 * form.
 */
#include "app/DuziScreenDescription.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace vorn {

namespace {

// Truncated toward zero; out-of-range values are pinned instead of being undefined behaviour.
long long truncated(double value)
{
    if (!std::isfinite(value))
        return 0;
    // 2^63 is about 9.223e18, so these bounds sit just inside the range of a 64-bit long long and
    // the cast below stays defined.
    if (value >= 9.2e18)
        return INT64_MAX;
    if (value <= -9.2e18)
        return INT64_MIN;
    return static_cast<long long>(value);
}

} // namespace

std::string shortestDecimal(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // inf and nan get no suffix, and a form such as 1e+30 is already marked by its e.
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string describeScreen(int index, const ScreenDescription& screen,
                           std::optional<ScreenPoint> pointer)
{
    std::string text = "#" + std::to_string(index) + " ";
    text += std::to_string(truncated(screen.frame.width)) + "x"
        + std::to_string(truncated(screen.frame.height));
    text += " @" + std::to_string(truncated(screen.frame.x)) + ","
        + std::to_string(truncated(screen.frame.y));
    text += " scale " + shortestDecimal(screen.scale) + "x";
    // A rate below 1 is left out, so 0 prints no Hz part.
    if (screen.maximumFramesPerSecond >= 1)
        text += " " + std::to_string(screen.maximumFramesPerSecond) + "Hz";
    std::string tags;
    if (screen.isMain)
        tags = "main";
    // Without a pointer position no screen gets this tag.
    if (pointer && screen.frame.contains(pointer->x, pointer->y))
        tags += tags.empty() ? "pointer" : ",pointer";
    if (!tags.empty())
        text += " (" + tags + ")";
    return text;
}

std::string describeScreens(const ScreenInfo& screens)
{
    const std::optional<ScreenPoint> pointer = screens.pointer();
    std::string text;
    int index = 0;
    for (const ScreenDescription& screen : screens.screens()) {
        if (index > 0)
            text += "; ";
        text += describeScreen(index++, screen, pointer);
    }
    return text;
}

} // namespace vorn
