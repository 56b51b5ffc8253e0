// Random app-ring sets and main configurations through random sequences of the app-ring edits: after
// every step each app ring is one the import accepts, the set's JSON reads back as the same set, no
// app is switched off twice, and no button is claimed by two apps.
#include "apprings/DuziAppRingFill.h"
#include "apprings/DuziAppRingSetEdits.h"
#include "apprings/DuziAppShortcut.h"
#include "apprings/DuziAutomaticAppRings.h"

#include "AppRingTestSupport.h"
#include "model/DuziImportChecks.h"
#include "model/json/DuziAppProfileSetJson.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace vorn {
namespace {

const std::vector<std::string> apps{"org.gnome.TextEditor", "firefox", "org.example.Plain", "vorn", "", "org.gimp.GIMP"};

DuziConfiguration randomMain(std::mt19937& random)
{
    DuziConfiguration main;
    const int rings = std::uniform_int_distribution<int>(0, 4)(random);
    for (int r = 0; r < rings; ++r) {
        DuziGroup ring = testing::simpleRing("Ring " + std::to_string(r), 2 + random() % 11);
        if (random() % 3 == 0) ring.layers.push_back(DuziLayer::empty(2 + random() % 11));
        ring.hasShortcut = random() % 2 == 0;
        if (random() % 2) ring.mouseButton = 3 + static_cast<std::int64_t>(random() % 6);
        for (auto& slot : ring.layers[0].slots)
            if (random() % 3 == 0) {
                slot.kind = DuziActionKind::link;
                slot.title = "Link " + std::to_string(random() % 5);
                slot.target = "https://example.org/" + slot.title;
            }
        main.groups.push_back(std::move(ring));
    }
    return main;
}

const std::string& anyApp(std::mt19937& random) { return apps[random() % apps.size()]; }

Uuid anyProfile(const DuziAppProfileSet& set, std::mt19937& random)
{
    if (set.profiles.empty() || random() % 8 == 0) return Uuid::random();
    return set.profiles[random() % set.profiles.size()].id;
}

std::optional<std::int64_t> anyMouse(std::mt19937& random)
{
    if (random() % 3 == 0) return std::nullopt;
    return static_cast<std::int64_t>(random() % 34);
}

void step(DuziAppProfileSet& set, DuziConfiguration& main, std::mt19937& random)
{
    const auto noMenus = [] { return std::vector<DuziDiscoveredCommand>{}; };
    switch (random() % 14) {
    case 0: ensureAppDuzi(set, {anyApp(random), "App " + std::to_string(random() % 3), std::nullopt, std::string("vorn")}, main, noMenus); break;
    case 1: regenerateStaleRings(set, main); break;
    case 2: compactRings(set); break;
    case 3: assign(set, anyApp(random), "Assigned", std::nullopt, anyProfile(set, random)); break;
    case 4: removeAssignments(set, anyApp(random)); break;
    case 5: {
        std::optional<DuziHIDSignature> device;
        if (random() % 2) device = DuziHIDSignature{9, static_cast<std::int64_t>(random() % 3), "Pad"};
        setAppButtons(set, anyApp(random), anyMouse(random), device);
        break;
    }
    case 6: setAppEnabled(set, random() % 2 == 0, anyApp(random)); break;
    case 7:
        addShortcut(set, anyApp(random), random() % 5 ? "Keys" : std::string(41, 'k'), static_cast<std::uint16_t>(random() % 50),
                    random() % 4 ? DuziKeystroke::controlFlag : 0, "keyboard");
        break;
    case 8: renameProfile(set, anyProfile(set, random), random() % 4 ? "Renamed" : std::string(250, 'r')); break;
    case 9: deleteProfile(set, anyProfile(set, random)); break;
    case 10: fillWithPresets(set, anyProfile(set, random), main, std::nullopt); break;
    case 11:
        if (!main.groups.empty()) fillAll(set, main.groups[random() % main.groups.size()].id, std::nullopt, main);
        break;
    case 12: resetToAutomatic(set, anyProfile(set, random), main); break;
    case 13: main = randomMain(random); break;
    }
}

TEST(DuziAppRingSetProperty, EditsKeepTheSetSound)
{
    std::mt19937 random(29);
    for (int run = 0; run < 60; ++run) {
        DuziAppProfileSet set;
        set.isEnabled = random() % 5 != 0;
        DuziConfiguration main = randomMain(random);
        for (int s = 0; s < 40; ++s) {
            step(set, main, random);
            SCOPED_TRACE("run " + std::to_string(run) + " step " + std::to_string(s));
            for (const auto& profile : set.profiles) ASSERT_EQ(validationProblem(profile), std::nullopt);
            const auto back = fromJson<DuziAppProfileSet>(toJson(set));
            ASSERT_TRUE(back.ok());
            ASSERT_EQ(back.value(), set);
            ASSERT_EQ(std::set<std::string>(set.disabledApps.begin(), set.disabledApps.end()).size(), set.disabledApps.size());
            std::set<std::int64_t> mice;
            std::set<std::pair<std::int64_t, std::int64_t>> devices;
            for (const auto& claim : buttonClaims(set)) {
                if (claim.mouseButton) ASSERT_TRUE(mice.insert(*claim.mouseButton).second);
                if (claim.hidButton) ASSERT_TRUE(devices.insert({claim.hidButton->usagePage, claim.hidButton->usage}).second);
            }
        }
    }
}

} // namespace
} // namespace vorn
