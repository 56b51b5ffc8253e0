#pragma once
// Keeps a top-level widget's look in step with the window look's scheme: dark or light as the user
// chose, or the desktop's appearance while the scheme is "follow the system". It sets the widget's
// kit environment and its palette, and follows both sources until it is destroyed.

#include "base/Subscription.h"
#include "kit/VornScheme.h"

#include <QPointer>

namespace vorn {

class KitWidget;
class SystemAppearance;
class VornInterface;

class VornAppearanceFollower {
public:
    VornAppearanceFollower(KitWidget* window, VornInterface& look, SystemAppearance& system);

    static bool isDark(VornScheme scheme, bool systemDark);

private:
    void apply();

    QPointer<KitWidget> window_;
    VornInterface& look_;
    SystemAppearance& system_;
    Subscription schemeSubscription_;
    Subscription systemSubscription_;
};

} // namespace vorn
