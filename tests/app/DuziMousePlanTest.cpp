// Which ring or app owns each mouse and device button: claim order, physical buttons, conflicts,
// titles and the wording of holders.

#include <gtest/gtest.h>

#include "TriggerFixtures.h"
#include "app/DuziMousePlan.h"

namespace vorn {
namespace {

using namespace test::triggers;
using Owner = DuziMouseOwner;
using Input = DuziMouseInput;

DuziMouseClaim claim(Owner owner, Input input) { return {std::move(owner), std::move(input)}; }

// One row of the table: rings in stored order and the other sources go in; `bindings` lists the
// winning claims, and `conflicts` gives for each disputed button its input, the winner and then
// the losers in order of rank.
struct PlanCase {
    const char* name;
    std::vector<DuziGroup> rings;
    DuziMouseClaimSources sources;
    std::vector<DuziMouseClaim> bindings;
    std::vector<DuziMouseConflict> conflicts;
};

// Sets all three button fields, so a button left out is cleared, not kept from `g`. The order is
// the ring's own button, the global one, then the one for the front app.
DuziGroup buttons(DuziGroup g, std::optional<std::int64_t> plain, std::optional<std::int64_t> global = {},
                  std::optional<std::int64_t> frontApp = {})
{
    g.mouseButton = plain;
    g.globalMouseButton = global;
    g.appMouseButton = frontApp;
    return g;
}

DuziGroup device(DuziGroup g, DuziHIDSignature signature)
{
    g.hidButton = std::move(signature);
    return g;
}

// Claims compete per physical button, not per spelling of the input. Standard buttons count from 0
// and Button-page (9) usages from 1, so hid(9, 4) and standard(3) are the same button.
TEST(DuziMousePlan, PlansDecideWinnersAndLosersPerPhysicalButton)
{
    const auto a = fixedID(1);
    const auto b = fixedID(2);
    const DuziMouseClaimSources none;
    DuziMouseClaimSources appsOn;
    // Without this flag, claims from app rings and from apps are left out, as the "app rings off"
    // row shows for a ring's front-app button 5.
    appsOn.frontAppButtonsCount = true;
    // The mail app claims standard button 3. The music app claims hid(9, 6), which is standard
    // button 5, and so meets the second ring's front-app button in the long row below.
    appsOn.appButtons = {{"org.mail", 3, std::nullopt}, {"org.music", std::nullopt, hid(9, 6)}};
    DuziMouseClaimSources standIn;
    standIn.middleButtonStandIn = Input::standard(3);

    // Winners keep the input form they were claimed with: when hid(9, 4) beats standard(3), the
    // binding and the conflict both carry the device form. In the long row, button 3 has four
    // claimants: ring 2's own button wins over ring 1's global button, ring 1's front-app button
    // and the mail app, listed in that order. In the Pad and Knob row the second ring comes first,
    // because rings' own buttons are taken from the last stored ring backwards.
    const std::vector<PlanCase> cases = {
        {"plain buttons: the ring stored last wins",
         {buttons(ring(1), 3), buttons(ring(2), 3)}, none, {claim(Owner::duzi(b), Input::standard(3))},
         {{Input::standard(3), claim(Owner::duzi(b), Input::standard(3)), {claim(Owner::duzi(a), Input::standard(3))}}}},
        {"global buttons: the ring stored first wins",
         {buttons(ring(1), {}, 3), buttons(ring(2), {}, 3)}, none, {claim(Owner::global(a), Input::standard(3))},
         {{Input::standard(3), claim(Owner::global(a), Input::standard(3)), {claim(Owner::global(b), Input::standard(3))}}}},
        {"a Button-page device button is the standard button one less",
         {buttons(ring(1), 3), device(ring(2), hid(9, 4, "Any"))}, none,
         {claim(Owner::duzi(b), Input::hid(hid(9, 4, "Any")))},
         {{Input::hid(hid(9, 4, "Any")), claim(Owner::duzi(b), Input::hid(hid(9, 4, "Any"))),
           {claim(Owner::duzi(a), Input::standard(3))}}}},
        {"one ring naming a button twice is no conflict",
         {device(buttons(ring(1), 3), hid(9, 4))}, none, {claim(Owner::duzi(a), Input::standard(3))}, {}},
        {"left button, 32 and negatives are no claims",
         {buttons(ring(1), 0, 32, -1)}, DuziMouseClaimSources{true, {}, {}}, {}, {}},
        {"Button-page usage 1 stays a device input",
         {buttons(ring(1), 0), device(ring(2), hid(9, 1))}, none, {claim(Owner::duzi(b), Input::hid(hid(9, 1)))}, {}},
        {"device inputs differ by device name",
         {device(ring(1), hid(12, 0xE9, "Pad")), device(ring(2), hid(12, 0xE9, "Knob"))}, none,
         {claim(Owner::duzi(b), Input::hid(hid(12, 0xE9, "Knob"))), claim(Owner::duzi(a), Input::hid(hid(12, 0xE9, "Pad")))}, {}},
        {"app rings off: no app-ring or app claims",
         {buttons(ring(1), {}, {}, 5)}, none, {}, {}},
        {"app rings on: own beats global beats app-ring beats app",
         {buttons(ring(1), {}, 3, 3), buttons(ring(2), 3, {}, 5)}, appsOn,
         {claim(Owner::duzi(b), Input::standard(3)), claim(Owner::frontApp(b), Input::standard(5))},
         {{Input::standard(3), claim(Owner::duzi(b), Input::standard(3)),
           {claim(Owner::global(a), Input::standard(3)), claim(Owner::frontApp(a), Input::standard(3)),
            claim(Owner::app("org.mail"), Input::standard(3))}},
          {Input::standard(5), claim(Owner::frontApp(b), Input::standard(5)),
           {claim(Owner::app("org.music"), Input::hid(hid(9, 6)))}}}},
        {"the middle-button stand-in loses to a ring",
         {buttons(ring(1), 3)}, standIn, {claim(Owner::duzi(a), Input::standard(3))},
         {{Input::standard(3), claim(Owner::duzi(a), Input::standard(3)), {claim(Owner::remap(), Input::standard(3))}}}},
    };
    // Bindings and conflicts are compared as ordered lists, so a change in the order of claims
    // fails here even if the winners stay the same.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto plan = DuziMousePlan::make(c.rings, c.sources);
        EXPECT_EQ(plan.bindings, c.bindings);
        EXPECT_EQ(plan.conflicts, c.conflicts);
    }
}

TEST(DuziMousePlan, ClaimsListButtonBeforeDeviceForEachSource)
{
    DuziGroup g = device(buttons(ring(1), 7, 8, 9), hid(1, 2));
    // The helpers above fill just the ring's own device button, so the global and front-app ones
    // are set directly.
    g.globalHidButton = hid(3, 4);
    g.appHidButton = hid(5, 6);
    DuziMouseClaimSources sources;
    sources.frontAppButtonsCount = true;
    sources.appButtons = {{"org.app", 10, hid(7, 8)}};
    sources.middleButtonStandIn = Input::standard(11);
    const auto id = fixedID(1);
    EXPECT_EQ(DuziMousePlan::claims({g}, sources),
              (std::vector<DuziMouseClaim>{
                  claim(Owner::duzi(id), Input::standard(7)), claim(Owner::duzi(id), Input::hid(hid(1, 2))),
                  claim(Owner::global(id), Input::standard(8)), claim(Owner::global(id), Input::hid(hid(3, 4))),
                  claim(Owner::frontApp(id), Input::standard(9)), claim(Owner::frontApp(id), Input::hid(hid(5, 6))),
                  claim(Owner::app("org.app"), Input::standard(10)), claim(Owner::app("org.app"), Input::hid(hid(7, 8))),
                  claim(Owner::remap(), Input::standard(11))}));
}

TEST(DuziMousePlan, InputsHaveTitlesAndHoldersHaveWordings)
{
    EXPECT_EQ(Input::standard(0).title(), "Left button");
    EXPECT_EQ(Input::standard(4).title(), "Forward button");
    // A button without a name of its own is numbered from one, so standard 5 reads "Button 6".
    EXPECT_EQ(Input::standard(5).title(), "Button 6");
    EXPECT_EQ(Input::hid(hid(9, 4, "Trackball")).title(), hidButtonName(9, 4) + " \u00B7 Trackball");

    // A type local to the test: the wording needs no more from an assignment than these two
    // fields.
    struct Assignment {
        std::string bundleID;
        std::string name;
    };
    const std::vector<Assignment> apps = {{"org.mail", "Mail"}};
    const std::vector<DuziGroup> rings = {ring(1, "Work")};
    const auto a = fixedID(1);
    EXPECT_EQ(Owner::duzi(a).wording(rings, apps), "Work's mouse button");
    EXPECT_EQ(Owner::global(a).wording(rings, apps), "Work's global mouse button");
    EXPECT_EQ(Owner::frontApp(a).wording(rings, apps), "Work's app ring button");
    // No ring in the list has this id, so the wording falls back to "another ring".
    EXPECT_EQ(Owner::duzi(fixedID(9)).wording(rings, apps), "another ring's mouse button");
    EXPECT_EQ(Owner::app("org.mail").wording(rings, apps), "Mail's own ring button");
    // An app without an assignment is called by its bundle ID.
    EXPECT_EQ(Owner::app("org.notes").wording(rings, apps), "org.notes's own ring button");
    EXPECT_EQ(Owner::remap().wording(rings, apps), "set as the Middle button");
}

} // namespace
} // namespace vorn
