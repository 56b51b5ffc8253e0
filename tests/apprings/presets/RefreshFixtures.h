/*
 * Builds test data in layers: a descriptor goes into a slot or a menu item, slots go into a
 * profile with one ring, and items go into a snapshot. Both sides share the same app id and
 * default to version "1" and the ctrl modifier, so a slot and an item made from the same path and
 * key code describe the same command. Tests then vary one argument or edit the result to create a
 * difference.
 */
#pragma once
// App rings and menu snapshots for the refresh tests: slots the system placed (with their baseline),
// slots the person chose, plain shortcut seats, and snapshot items.

#include "apprings/presets/DuziPrimaryModifier.h"
#include "model/DuziAppProfile.h"
#include "model/DuziMenuSnapshot.h"

#include <string>
#include <vector>

namespace vorn::testing {

inline constexpr std::uint64_t ctrl = controlFlag;
inline const std::string appID = "org.example.Editor";

// Without a code the modifiers are ignored and the command has no shortcut. The key character is
// "k" whatever the code, so tests must tell shortcuts apart by key code and modifiers.
inline DuziMenuCommandDescriptor descriptorOf(std::vector<std::string> path, std::optional<std::uint16_t> code = std::nullopt,
                                              std::optional<std::uint64_t> modifiers = ctrl,
                                              std::optional<std::string> version = std::string("1"))
{
    DuziMenuCommandDescriptor descriptor;
    descriptor.bundleID = appID;
    descriptor.path = std::move(path);
    if (code) {
        descriptor.keyChar = "k";
        descriptor.keyCode = code;
        descriptor.keyModifiers = modifiers;
    }
    descriptor.appVersion = std::move(version);
    return descriptor;
}

inline DuziMenuItemSnapshot itemOf(DuziMenuCommandDescriptor descriptor, bool enabled = true)
{
    return DuziMenuItemSnapshot{std::move(descriptor), enabled, true};
}

inline DuziMenuSnapshot snapshotOf(std::vector<DuziMenuItemSnapshot> items, bool complete = true,
                                   std::optional<std::string> version = std::string("1"))
{
    DuziMenuSnapshot snapshot;
    snapshot.bundleID = appID;
    snapshot.appVersion = std::move(version);
    snapshot.items = std::move(items);
    snapshot.complete = complete;
    return snapshot;
}

// A command the system placed on an untouched button.
inline DuziAction generatedSlot(const std::string& title, const DuziMenuCommandDescriptor& descriptor)
{
    // A descriptor without a key code gives a slot of keystroke kind that has no keystroke.
    DuziAction slot = DuziAction::empty();
    slot.title = title;
    slot.icon = DuziIcon::symbol("star");
    slot.kind = DuziActionKind::keystroke;
    if (descriptor.keyCode) slot.keystroke = DuziKeystroke{*descriptor.keyCode, descriptor.keyModifiers.value_or(ctrl)};
    slot.smart = DuziSmartCommand{descriptor, DuziSmartOrigin::generated, std::nullopt};
    // Taken last, because the fingerprint is computed from the slot itself. A test that changes
    // the slot afterwards leaves the old baseline in place and so imitates an edit.
    slot.smart->baseline = slot.smartFingerprint(descriptor.availabilityKey());
    return slot;
}

// Differs from a generated slot in its origin alone. The baseline stays, taken while the origin
// was still generated.
inline DuziAction manualSlot(const std::string& title, const DuziMenuCommandDescriptor& descriptor)
{
    DuziAction slot = generatedSlot(title, descriptor);
    slot.smart->origin = DuziSmartOrigin::manual;
    return slot;
}

// Has no smart command, so nothing but title and keystroke links it to a menu item.
inline DuziAction shortcutSlot(const std::string& title, std::uint16_t code, std::uint64_t modifiers = ctrl)
{
    DuziAction slot = DuziAction::empty();
    slot.title = title;
    slot.kind = DuziActionKind::keystroke;
    slot.keystroke = DuziKeystroke{code, modifiers};
    return slot;
}

// Each inner vector becomes one layer of the single ring. The ids are random, so two profiles made
// from equal layers still differ.
inline DuziAppProfile profileOf(std::vector<std::vector<DuziAction>> layers, bool automatic = true, bool customised = false)
{
    DuziAppProfile profile;
    profile.id = Uuid::random();
    profile.name = "Editor";
    profile.isAutomatic = automatic;
    profile.isCustomised = customised;
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = "Editor";
    for (auto& slots : layers) ring.layers.push_back(DuziLayer{std::move(slots)});
    profile.configuration.groups.push_back(std::move(ring));
    return profile;
}

// Indexes are not checked, so layer and slot must exist. The reference lets a test edit the slot
// in place.
inline DuziAction& slotOf(DuziAppProfile& profile, std::size_t layer, std::size_t slot)
{
    return profile.configuration.groups[0].layers[layer].slots[slot];
}

} // namespace vorn::testing
