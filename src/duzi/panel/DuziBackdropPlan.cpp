#include "duzi/panel/DuziBackdropPlan.h"

namespace vorn {

DuziBackdropPlan duziBackdropPlan(std::optional<bool> composited, DuziGlassKind glass, bool inputOnlyCatcher)
{
    DuziBackdropPlan plan;
    const bool opaque = composited.has_value() && !*composited;
    plan.translucentWindows = !opaque;
    plan.paintsDesktop = opaque;
    plan.readsGlassBackdrop = glass != DuziGlassKind::none;
    plan.inputOnlyCatcher = inputOnlyCatcher;
    return plan;
}

} // namespace vorn
