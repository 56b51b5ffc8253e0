/*
 * Formats a duration as seconds, cut to tenths: 1250 ms becomes "1.2 s".
 */
#include "DesktopWait.h"

namespace vorn::test {

std::string describe(std::chrono::milliseconds duration)
{
    const auto tenths = duration.count() / 100;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " s";
}

} // namespace vorn::test
