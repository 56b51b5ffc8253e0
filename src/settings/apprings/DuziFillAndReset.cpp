/*
 * Plans an app ring's buttons again, for empty places or as a full reset, and writes the result
 * through the host's editAppProfiles(). Each question only captures what it needs; the set is
 * changed when the user confirms. The callbacks keep a plain pointer to the host, so the host has
 * to outlive the dialogs it presents.
 */
#include "settings/apprings/DuziFillAndReset.h"

#include "apprings/DuziAppRingFill.h"
#include "settings/apprings/DuziAppRingsPageHost.h"
#include "settings/apprings/DuziAppRingsTexts.h"
#include "kit/DuziPromptCenter.h"

namespace vorn {

namespace texts = duzi_app_rings_texts;

// An automatic ring that was never customised gives false and is reset at once; an imported one,
// with both flags false, gives true.
bool resetAsksFirst(const DuziAppProfile& profile) { return profile.isCustomised || !profile.isAutomatic; }

void confirmFillEmptyRings(DuziAppRingsPageHost& host, const std::string& appName, const DuziAppProfile& profile)
{
    const DuziConfiguration main = host.mainConfiguration();
    // The same planning input, main, is used for this list and later for the fill itself, so the
    // question and the edit start from one configuration.
    const std::vector<DuziToFill> rings = ringsToFill(host.appProfiles().value(), profile.id, main);
    if (rings.empty()) {
        host.prompts().inform("Nothing to fill", "Every ring of " + appName + " already has buttons.", "checkmark.seal");
        return;
    }
    std::vector<std::string> names;
    for (const DuziToFill& ring : rings) names.push_back(ring.name);
    DuziGlassDialog dialog;
    dialog.title = texts::fillTitle(appName, rings.size());
    dialog.message = texts::fillMessage(appName, names);
    dialog.confirmTitle = "Fill";
    dialog.cancelTitle = "Cancel";
    dialog.symbol = "wand.and.sparkles";
    DuziAppRingsPageHost* hostPointer = &host;
    // The id and configuration are copied because the profile reference may not last until the
    // answer. The categories are read only on confirmation.
    dialog.onConfirm = [hostPointer, id = profile.id, main](const std::string&) {
        const DuziDesktopCategories categories = hostPointer->categories();
        hostPointer->editAppProfiles(
            [&](DuziAppProfileSet& set) { fillWithPresets(set, id, main, std::nullopt, categories); });
    };
    host.prompts().present(std::move(dialog));
}

// Asks nothing, so callers decide first whether a question is due; confirmResetToAutomatic() uses
// it for both its direct and its confirmed path.
void resetToAutomaticNow(DuziAppRingsPageHost& host, const Uuid& profileID)
{
    const DuziConfiguration main = host.mainConfiguration();
    const DuziDesktopCategories categories = host.categories();
    host.editAppProfiles([&](DuziAppProfileSet& set) { resetToAutomatic(set, profileID, main, categories); });
}

void confirmResetToAutomatic(DuziAppRingsPageHost& host, const std::string& appName, const DuziAppProfile& profile)
{
    if (!resetAsksFirst(profile)) {
        resetToAutomaticNow(host, profile.id);
        return;
    }
    DuziGlassDialog dialog;
    dialog.title = texts::resetTitle(appName);
    dialog.message = texts::resetMessage(appName);
    dialog.confirmTitle = "Reset";
    dialog.cancelTitle = "Cancel";
    dialog.destructive = true;
    dialog.symbol = "arrow.counterclockwise";
    DuziAppRingsPageHost* hostPointer = &host;
    dialog.onConfirm = [hostPointer, id = profile.id](const std::string&) { resetToAutomaticNow(*hostPointer, id); };
    host.prompts().present(std::move(dialog));
}

} // namespace vorn
