#include "kit/qt/VornAppearanceFollower.h"

#include "platform/SystemAppearance.h"
#include "kit/KitColour.h"
#include "kit/VornInterface.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitWidget.h"

#include <QPalette>

namespace vorn {

VornAppearanceFollower::VornAppearanceFollower(KitWidget* window, VornInterface& look, SystemAppearance& system)
    : window_(window), look_(look), system_(system)
{
    schemeSubscription_ = look_.scheme().subscribe([this](VornScheme) { apply(); });
    systemSubscription_ = system_.dark().subscribe([this](bool) { apply(); });
    apply();
}

bool VornAppearanceFollower::isDark(VornScheme scheme, bool systemDark)
{
    return scheme == VornScheme::dark || (scheme == VornScheme::automatic && systemDark);
}

void VornAppearanceFollower::apply()
{
    if (!window_) return; // the window is gone
    const bool dark = isDark(look_.scheme().value(), system_.dark().value());
    KitEnvironmentValues values = window_->environmentValues();
    values.dark = dark;
    window_->setEnvironmentValues(values);
    QPalette palette = window_->palette();
    palette.setColor(QPalette::Window, toQColor(grey(dark ? 21 : 245)));
    palette.setColor(QPalette::WindowText, toQColor(primaryInk(dark)));
    palette.setColor(QPalette::Text, toQColor(primaryInk(dark)));
    window_->setPalette(palette);
}

} // namespace vorn
