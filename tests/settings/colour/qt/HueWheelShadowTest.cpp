// The hue wheel in its popover casts its shadow: darker just below the disc than just above it (the
// shadow falls 4 down), and not at all in the popover's corners.

#include "TestApplication.h"

#include "settings/colour/qt/DuziColourPopover.h"
#include "settings/colour/qt/DuziHueWheel.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace vorn {
namespace hue_wheel_shadow_test {

TEST(HueWheelShadow, TheDiscsShadowFallsBelowItInThePopover)
{
    test::application();
    QWidget anchor;
    anchor.resize(40, 20);
    Rgba colour{0.2, 0.5, 0.9, 1};
    auto* popover = new DuziColourPopover({[&] { return colour; }, [&](Rgba value) { colour = value; }}, true, nullptr, &anchor);
    popover->adjustSize();
    const QImage picture = popover->grab().toImage();
    const QRect wheel = popover->wheel()->geometry();
    const int below = qGray(picture.pixel(wheel.center().x(), wheel.bottom() + 6));
    const int above = qGray(picture.pixel(wheel.center().x(), wheel.top() - 6));
    const int besideBelow = qGray(picture.pixel(popover->width() - 6, wheel.bottom() + 6)); // far from the disc
    EXPECT_LT(below, above - 3);
    EXPECT_LT(below, besideBelow - 3);
    delete popover;
}

} // namespace hue_wheel_shadow_test
} // namespace vorn
