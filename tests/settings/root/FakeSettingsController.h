/*
 * Stands in for the real controller in the settings tests by holding its state in public members
 * that a test can set or read. live is what the window edits: editAppDuzi moves the main
 * configuration into stashed and puts an app ring in its place, and endAppDuziEditing swaps them
 * back. Suspending is an end that remembers the profile and its main ring, and resuming is a new
 * start from them. Several other calls just leave a record, in a list or a counter, for tests to
 * compare.
 */
#pragma once
// The controller as the settings window sees it, in memory: app-ring editing keeps the main
// configuration aside like the real one, and every call is counted.

#include "settings/root/DuziSettingsController.h"

#include <map>
#include <vector>

namespace vorn::test {

// Each ring gets a fresh random id, so rings with equal names stay distinct, and a single layer
// with the given number of slots.
inline DuziGroup ringNamed(const std::string& name, std::size_t slots = 3)
{
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = name;
    ring.layers.push_back(DuziLayer::empty(slots));
    return ring;
}

class FakeSettingsController : public DuziSettingsController {
public:
    Published<DuziConfiguration> live;
    // Filled while an app ring is edited, together with editing. endAppDuziEditing relies on that
    // pair, as it reads editing after checking just this member.
    std::optional<DuziConfiguration> stashed;
    Published<std::optional<DuziSettingsPage>> page;
    Published<std::optional<Uuid>> slot;
    Published<bool> trusted{true};
    Published<bool> devices{false};
    Published<std::optional<std::string>> focused;
    std::optional<Uuid> editing;
    std::optional<Uuid> shownFor;
    std::optional<Uuid> suspended;
    std::optional<Uuid> suspendedShownFor;
    bool chosenByHand = false;
    std::map<Uuid, DuziConfiguration> appRings; // by profile
    std::map<Uuid, std::string> appRingNames;
    int watchers = 0;
    int refreshes = 0;
    int edits = 0;
    std::vector<Uuid> opened;
    std::vector<std::string> calls;
    bool loginEntry = false;
    std::optional<std::string> loginRefusal;
    bool enabled = true;

    Published<DuziConfiguration>& configuration() override { return live; }
    const DuziConfiguration& mainConfiguration() const override { return stashed ? *stashed : live.value(); }
    Published<std::optional<DuziSettingsPage>>& requestedSettingsPage() override { return page; }
    Published<std::optional<Uuid>>& requestedSlotID() override { return slot; }
    Published<bool>& isTrustedForInput() override { return trusted; }
    Published<bool>& canReadDevices() override { return devices; }
    Published<std::optional<std::string>>& focusedAppID() override { return focused; }
    void refreshPermissions() override { ++refreshes; }
    void watchPermissions() override { ++watchers; }
    // Stops at zero, so an unwatch without a watch does not cancel out the next one.
    void unwatchPermissions() override { watchers = std::max(0, watchers - 1); }
    void requireAccessibility() override { calls.push_back("requireAccessibility"); }
    void requestInputMonitoring() override { calls.push_back("requestInputMonitoring"); }
    // The edit works on a copy and live is set once, so subscribers get the finished change. While
    // an app ring is edited the change goes to it, and the stash with the main rings stays as it
    // was.
    void editConfiguration(const Edit& edit) override
    {
        DuziConfiguration copy = live.value();
        edit(copy);
        ++edits;
        live.set(copy);
    }
    void openDuzi(const Uuid& ring) override { opened.push_back(ring); }
    void resetAppRings() override { calls.push_back("resetAppRings"); }
    // Leaves one ring with a new id, so ids a test took earlier match nothing in live.
    void resetConfiguration() override
    {
        calls.push_back("resetConfiguration");
        DuziConfiguration fresh;
        fresh.groups = {ringNamed("Fresh")};
        live.set(fresh);
    }
    void unlockKeyboard() override { calls.push_back("unlockKeyboard"); }
    void clearMouseSettings() override { calls.push_back("clearMouseSettings"); }
    std::optional<std::string> setOpensAtLogin(bool on) override
    {
        // A refusal leaves loginEntry as it was, so opensAtLogin goes on giving the old state.
        if (loginRefusal) return loginRefusal;
        loginEntry = on;
        return std::nullopt;
    }
    bool opensAtLogin() const override { return loginEntry; }
    std::optional<Uuid> editingProfileID() const override { return editing; }
    std::optional<Uuid> appViewDuziID() const override { return shownFor; }
    std::optional<Uuid> suspendedProfileID() const override { return suspended; }
    void clearPreviewSelection() override
    {
        shownFor.reset();
        suspended.reset();
        chosenByHand = false;
    }
    void markChosenByHand() override { chosenByHand = true; }
    void setAppViewDuziID(std::optional<Uuid> mainRing) override { shownFor = mainRing; }
    void editAppDuzi(const Uuid& profile) override
    {
        // Going straight from one app ring to another must not stash again, or the first app ring
        // would take the main configuration's place.
        if (!stashed) stashed = live.value();
        editing = profile;
        // A profile with no entry gets a default one here, through the map's operator.
        live.set(appRings[profile]);
    }
    void endAppDuziEditing() override
    {
        if (!stashed) return;
        // Changes made through live are stored back before the main configuration replaces them.
        appRings[*editing] = live.value();
        live.set(*stashed);
        stashed.reset();
        editing.reset();
        shownFor.reset();
    }
    void suspendAppDuziPreview() override
    {
        if (!editing) return;
        // Copied first, because endAppDuziEditing clears both editing and shownFor.
        const Uuid profile = *editing;
        const auto ring = shownFor;
        endAppDuziEditing();
        suspended = profile;
        suspendedShownFor = ring;
        chosenByHand = true;
    }
    void resumeAppDuziPreview() override
    {
        if (!suspended) return;
        const Uuid profile = *suspended;
        const auto ring = suspendedShownFor;
        suspended.reset();
        // Checked before editAppDuzi, whose map lookup would bring the entry back.
        if (!appRings.contains(profile)) return; // deleted meanwhile
        editAppDuzi(profile);
        shownFor = ring;
    }
    std::optional<std::size_t> appRingIndexToOpen(const DuziGroup& mainRing) const override
    {
        // The app ring's ring at the main ring's position, else its first.
        const auto& main = mainConfiguration().groups;
        // Position 1 with two app rings gives index 1; position 2 gives 1 as well, since the index
        // is capped at the last ring.
        for (std::size_t i = 0; i < main.size(); ++i)
            if (main[i].id == mainRing.id) return std::min(i, live.value().groups.size() - 1);
        return std::nullopt;
    }
    std::optional<std::pair<DuziGroup, DuziAppearance>> appRingPreview(const DuziGroup& mainRing) const override
    {
        const auto index = appRingIndexToOpen(mainRing);
        if (!index) return std::nullopt;
        DuziAppearance look = mainConfiguration().appearance;
        // A fixed mark that tests look for to see that a preview came from here.
        look.glass = 0.25;
        return std::make_pair(live.value().groups[*index], look);
    }
    bool appRingsEnabled() const override { return enabled; }
    Subscription watchAppRingsEnabled(std::function<void(bool)> switched) override
    {
        return enabledSwitch.subscribe([switched](bool on) { switched(on); });
    }
    // Switches app rings as the App rings page does, telling the watchers.
    void switchAppRings(bool on)
    {
        // Set before the watchers are told, so one that asks appRingsEnabled gets the new value.
        enabled = on;
        enabledSwitch.set(on);
    }
    Published<bool> enabledSwitch{true};
    std::optional<std::string> appRingName(const Uuid& profile) const override
    {
        const auto found = appRingNames.find(profile);
        if (found == appRingNames.end()) return std::nullopt;
        return found->second;
    }
    void renameAppRing(const Uuid& profile, const std::string& name) override { appRingNames[profile] = name; }
    std::optional<std::string> appRingAppPath(const Uuid& profile) const override
    {
        const auto found = appRingPaths.find(profile);
        if (found == appRingPaths.end()) return std::nullopt;
        return found->second;
    }
    std::map<Uuid, std::string> appRingPaths;
    // Tests know the built-in ring by this name; nothing else is filled in here.
    DuziGroup essentials() const override
    {
        DuziGroup ring;
        ring.name = "Essentials";
        return ring;
    }
};

} // namespace vorn::test
