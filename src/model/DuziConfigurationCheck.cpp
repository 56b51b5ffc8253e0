/*
 * Walks a configuration from the outside in and stops at the first broken rule: ring counts and
 * identities, then each ring's layers, slots, pictures and fan targets, then size and volume. The
 * walk yields a code together with a sentence, and two thin wrappers each pass on one half. The
 * import test searches for loops only after the walk has found nothing, and the test for stored
 * settings is the import test with the limit on own rings switched on.
 */
#include "model/DuziConfigurationCheck.h"

#include "model/DuziButtonPicture.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziFanOwnership.h"
#include "model/DuziLimits.h"

#include <array>
#include <cmath>
#include <string_view>
#include <unordered_set>

namespace vorn {

namespace {

// Indexed by the numeric value of DuziThemeKind, so the order and length must follow that
// enumeration; a design with the value 8 would read past the end.
constexpr std::array<std::string_view, 8> kDesignNames{"Original", "Chrome", "Obsidian", "Ceramic",
                                                       "Halo",     "Console", "Dial",    "Solaris"};

std::string curlyQuoted(const std::string& name) { return "\u201C" + name + "\u201D"; }

DuziConfigurationProblem problem(std::string code, std::string sentence)
{
    return {std::move(code), std::move(sentence)};
}

} // namespace

// The order of the tests decides which problem is reported when there are several, so moving one
// changes the message and the code that callers get.
std::optional<DuziConfigurationProblem> firstConfigurationProblem(const DuziConfiguration& configuration,
                                                                   bool ownDuziLimit)
{
    const auto& rings = configuration.groups;
    if (rings.empty()) return problem("no-rings", "That profile has no rings in it.");
    if (ownDuziLimit) {
        // Fan rings do not count towards this limit: 10 rings of which 3 are fan rings leave 7,
        // which passes a limit of 8.
        const std::size_t own = rings.size() - fanOwnedIDs(configuration).size();
        if (own > DuziLimits::maximumGroups)
            return problem("too-many-rings", "That profile has " + std::to_string(own) +
                                                 " rings of its own; the most Vorn allows is " +
                                                 std::to_string(DuziLimits::maximumGroups) + ".");
    }
    // Applies whether or not the own-ring limit was asked for, and counts fan rings too.
    if (rings.size() > DuziLimits::maximumEntries)
        return problem("too-many-entries", "That profile has more group fans than Vorn can hold.");

    // Collected from the whole configuration before any slot is looked at, so a slot may open a
    // ring that comes later in the list.
    std::unordered_set<Uuid> ids;
    for (const auto& ring : rings) ids.insert(ring.id);
    // A set drops repeats, so 5 rings with 4 distinct ids give 4 < 5 and are refused.
    if (ids.size() < rings.size())
        return problem("duplicate-ring-id", "That profile has two rings with the same identity.");

    for (const auto& ring : rings) {
        const std::size_t layers = ring.layers.size();
        if (layers < 1 || layers > DuziLimits::maximumLayers)
            return problem("layer-count-out-of-range", "The ring " + curlyQuoted(ring.name) + " has " +
                                                           std::to_string(layers) + " layers; Vorn allows 1 to " +
                                                           std::to_string(DuziLimits::maximumLayers) + ".");
        // A ring with its own appearance is judged by that design, and any other ring by the
        // global one, so changing the global design can make a ring's layer count invalid.
        const DuziThemeKind design = ring.appearanceOverride ? ring.appearanceOverride->theme
                                                             : configuration.appearance.theme;
        // A second, narrower limit: a ring with 2 layers passes the general range of 1 to 3 but is
        // refused here under Solaris, which takes 1.
        const std::size_t allowed = DuziLimits::maximumLayersFor(design);
        if (layers > allowed)
            return problem("layers-exceed-design", "The ring " + curlyQuoted(ring.name) + " has " + std::to_string(layers) +
                                                       " layers; " +
                                                       std::string(kDesignNames[static_cast<std::size_t>(design)]) +
                                                       " allows 1 to " + std::to_string(allowed) + ".");
        for (std::size_t l = 0; l < layers; ++l) {
            const auto& slots = ring.layers[l].slots;
            if (slots.size() < DuziLimits::minimumSlots || slots.size() > DuziLimits::maximumSlots)
                return problem("slot-count-out-of-range",
                               "Layer " + std::to_string(l + 1) + " of " + curlyQuoted(ring.name) + " has " +
                                   std::to_string(slots.size()) + " slots; Vorn allows " +
                                   std::to_string(DuziLimits::minimumSlots) + " to " +
                                   std::to_string(DuziLimits::maximumSlots) + ".");
            // Pictures are tested for the whole layer before its fan targets, so a layer with both
            // problems reports the picture.
            for (const auto& slot : slots) {
                if (const auto* image = std::get_if<DuziIcon::Image>(&slot.icon.value)) {
                    if (auto refusal = validateButtonPicture(image->data))
                        return problem("custom-icon-invalid", *refusal);
                }
            }
            for (const auto& slot : slots) {
                if (slot.kind != DuziActionKind::group) continue;
                // A group slot with no ring chosen is refused just like one whose ring is absent.
                if (!slot.groupID || !ids.contains(*slot.groupID))
                    return problem("fan-target-missing",
                                   "A slot in " + curlyQuoted(ring.name) + " opens a ring that is not in the profile.");
            }
        }
    }
    const double scale = configuration.scale;
    // NaN compares false with both bounds and would slip through the range test, so finiteness is
    // tested first.
    if (!std::isfinite(scale) || scale < 0.8 || scale > 2.2)
        return problem("size-out-of-range", "The ring size in that profile is outside 0.8 to 2.2.");
    const double volume = configuration.soundVolume;
    // Only NaN needs its own test here, since either infinity already fails one of the two
    // comparisons.
    if (std::isnan(volume) || volume < 0.0 || volume > 1.0)
        return problem("volume-out-of-range", "The sound volume in that profile is outside 0 to 1.");
    return std::nullopt;
}

std::optional<std::string> validationMessage(const DuziConfiguration& configuration, bool ownDuziLimit)
{
    if (auto found = firstConfigurationProblem(configuration, ownDuziLimit)) return found->sentence;
    return std::nullopt;
}

std::optional<std::string> validationIssue(const DuziConfiguration& configuration, bool ownDuziLimit)
{
    if (auto found = firstConfigurationProblem(configuration, ownDuziLimit)) return found->code;
    return std::nullopt;
}

std::optional<std::string> importValidationMessage(const DuziConfiguration& configuration, bool ownDuziLimit)
{
    if (auto message = validationMessage(configuration, ownDuziLimit)) return message;
    // Reached only when the walk found nothing, so ids are distinct and each group slot has a ring
    // to lead to.
    if (auto ring = duziInFanCycle(configuration))
        return "The ring " + curlyQuoted(ring->name) +
               " in that profile opens itself through its group fans, which Vorn does not allow.";
    return std::nullopt;
}

std::optional<std::string> storedConfigurationProblem(const DuziConfiguration& configuration)
{
    return importValidationMessage(configuration, true);
}

} // namespace vorn
