#include "apprings/menus/DuziMenuPress.h"

#include "apprings/menus/DuziMenuResolver.h"

namespace vorn {

DuziMenuPressResult pressMenuItem(MenuAccessibility& bus, const DuziMenuClock& now, bool busAnswers,
                                  const std::optional<RunningApp>& app, const DuziMenuCommandDescriptor& descriptor,
                                  double budget)
{
    using Outcome = DuziMenuPressOutcome;
    if (!busAnswers) return {Outcome::noAccessibility, {}};
    if (!app) return {Outcome::notRunning, {}};
    DuziMenuResolver resolver(bus, bus.application(app->pid), budget, now);
    auto resolution = resolver.resolve(descriptor);
    switch (resolution.kind) {
    case DuziMenuResolution::Kind::noMenu:
        return {Outcome::noMenu, {}};
    case DuziMenuResolution::Kind::missing:
        return {Outcome::missing, std::move(resolution.reason)};
    case DuziMenuResolution::Kind::found:
        break;
    }
    if (!resolution.node.enabled) return {Outcome::disabled, {}};
    if (!resolution.canPress) return {Outcome::failed, {}};
    return {bus.press(resolution.node.element) ? Outcome::pressed : Outcome::failed, {}};
}

} // namespace vorn
