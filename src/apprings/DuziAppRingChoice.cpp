/*
 * Picks the ring of an app's configuration that opens for a main ring, and dresses it in the main
 * ring's look. effectiveDuzi is the entry point: it asks matchedDuziIndex for the counterpart and
 * duziIndexToOpen for the ring to show, which can differ when the counterpart is unused. It
 * restyles a copy and falls back to the unchanged configuration if that copy fails validation.
 */
#include "apprings/DuziAppRingChoice.h"

#include "apprings/DuziRunConfiguration.h"
#include "model/DuziConfigurationCheck.h"
#include "model/DuziLimits.h"

namespace vorn {

bool hasUsedSlot(const DuziGroup& ring)
{
    for (const auto& layer : ring.layers)
        for (const auto& slot : layer.slots)
            if (slot.kind != DuziActionKind::empty) return true;
    return false;
}

std::optional<std::size_t> matchedDuziIndex(const DuziGroup& wanted, const DuziConfiguration& app,
                                            const DuziConfiguration& main)
{
    if (app.groups.empty()) return std::nullopt;
    if (sharesDuziIDs(app, main)) {
        for (std::size_t i = 0; i < app.groups.size(); ++i)
            if (app.groups[i].id == wanted.id) return i;
        return std::nullopt;
    }
    // Without shared identities the position decides, held within the app's rings: main index 4
    // with three app rings gives min(4, 2) = 2. The early return for no rings keeps size() - 1
    // from wrapping.
    for (std::size_t i = 0; i < main.groups.size(); ++i)
        if (main.groups[i].id == wanted.id) return std::min(i, app.groups.size() - 1);
    return 0;
}

std::size_t duziIndexToOpen(const DuziGroup& wanted, const DuziConfiguration& app, const DuziConfiguration& main)
{
    if (app.groups.empty()) return 0;
    const auto match = matchedDuziIndex(wanted, app, main);
    if (!match || *match == 0) return 0;
    if (hasUsedSlot(app.groups[*match])) return *match;
    // The wanted ring has slots: open the app's empty copy so the user sees the copy to fill.
    if (hasUsedSlot(wanted)) return *match;
    if (hasUsedSlot(app.groups.front())) return 0;
    return *match;
}

std::pair<DuziGroup, DuziConfiguration> effectiveDuzi(const DuziGroup& wanted, const DuziConfiguration& app,
                                                      const DuziConfiguration& main)
{
    const auto match = matchedDuziIndex(wanted, app, main);
    const std::size_t index = duziIndexToOpen(wanted, app, main);
    const auto& chosen = app.groups.at(index);
    if (chosen.appearanceOverride == wanted.appearanceOverride && (!match || *match == index))
        return {chosen, app};
    DuziConfiguration dressed = app;
    dressed.groups[index].appearanceOverride = wanted.appearanceOverride;
    // This must follow the new override, because the layers are cut to the theme the ring will now
    // wear.
    inheritAppearanceOverrides(dressed);
    // An app ring may hold more rings of their own than the main rings, so that limit is not asked.
    if (validationMessage(dressed, false)) return {chosen, app};
    // The pair builds its first member first, so the ring is copied before the configuration is
    // moved from.
    return {dressed.groups[index], std::move(dressed)};
}

void inheritAppearanceOverrides(DuziConfiguration& configuration)
{
    for (auto& ring : configuration.groups) {
        if (!ring.appearanceOverride) ring.appearanceOverride = configuration.appearance;
        const auto keep = DuziLimits::maximumLayersFor(ring.appearanceOverride->theme);
        if (ring.layers.size() > keep) ring.layers.resize(keep);
    }
}

} // namespace vorn
