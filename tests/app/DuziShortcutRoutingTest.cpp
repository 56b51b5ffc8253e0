// Which ring owns each key combination: claim order, winners and losers, unusable claims, holders.

#include <gtest/gtest.h>

#include "TriggerFixtures.h"
#include "app/DuziShortcutRoleJson.h"
#include "app/DuziShortcutRouting.h"
#include "model/json/DuziGroupJson.h"
#include "model/json/DuziKeystrokeJson.h"

namespace vorn {
namespace {

using namespace test::triggers;
using Role = DuziShortcutRole;
using Claim = DuziShortcutClaim;

// The same number goes to fixedID here and to ring() in the cases, so keyClaim(2, ...) stands for
// a claim made by ring(2).
Claim keyClaim(std::uint8_t ring, Role role, DuziKeystroke keys) { return {fixedID(ring), role, keys}; }

// One row of the plan table: the rings in their list order and the app-ring switch go in, and the
// three lists below must come out. The lists are compared whole, so a row also fixes the order of
// their entries.
struct KeyPlanCase {
    const char* name;
    // List order is part of the input, because the earlier ring wins when two claims have the same
    // role and keys.
    std::vector<DuziGroup> rings;
    bool appRingsOn;
    std::vector<Claim> bindings;
    // Each conflict holds the keys, the winning claim and then the losers in claim order. The
    // winner also appears in the bindings.
    std::vector<DuziShortcutConflict> conflicts;
    // Claims whose keys cannot serve as a shortcut. They are expected here alone, not as a
    // binding, winner or loser.
    std::vector<Claim> unusable;
};

// Works on its own copy of the ring and overwrites all three shortcuts, so an argument left out
// clears that field. The order of the arguments, plain, global, app, is also the order in which
// the roles claim keys.
DuziGroup with(DuziGroup g, std::optional<DuziKeystroke> plain, std::optional<DuziKeystroke> global = {},
               std::optional<DuziKeystroke> app = {})
{
    g.keystroke = plain;
    g.globalKeystroke = global;
    g.appKeystroke = app;
    return g;
}

// Runs every row through plan(). Role decides before ring position: with ring 1 naming Ctrl+Alt+Q
// as global and ring 2 naming it as plain, ring 2 wins although it comes later, and ring 1 is
// listed as the loser.
TEST(DuziShortcutRouting, PlansDecideWinnersLosersAndUnusableClaims)
{
    const DuziKeystroke bareQ{12, 0};
    // Nonzero modifiers that still do not make a shortcut, so testing the modifiers against zero
    // would not be enough to find unusable claims.
    const DuziKeystroke capsOnlyQ{12, 0x10000};
    // Differs from ctrlOptQ in one low modifier bit. The plan compares keystrokes as stored, so
    // the two count as different combinations and both rings get a binding.
    const DuziKeystroke ctrlOptQLowBit{12, ctrlOpt | 0x1};
    // The rows with one ring matter as much as those with several: a ring can lose to itself when
    // two of its roles name the same keys, and its unusable plain shortcut must not keep its
    // global one from being bound.
    const std::vector<KeyPlanCase> cases = {
        {"no rings", {}, true, {}, {}, {}},
        {"rings without shortcuts", {ring(1), ring(2)}, true, {}, {}, {}},
        {"same plain shortcut: first ring wins",
         {with(ring(1), ctrlOptQ), with(ring(2), ctrlOptQ)}, true,
         {keyClaim(1, Role::automatic, ctrlOptQ)},
         {{ctrlOptQ, keyClaim(1, Role::automatic, ctrlOptQ), {keyClaim(2, Role::automatic, ctrlOptQ)}}}, {}},
        {"swapped order: the other ring wins",
         {with(ring(2), ctrlOptQ), with(ring(1), ctrlOptQ)}, true,
         {keyClaim(2, Role::automatic, ctrlOptQ)},
         {{ctrlOptQ, keyClaim(2, Role::automatic, ctrlOptQ), {keyClaim(1, Role::automatic, ctrlOptQ)}}}, {}},
        {"a later ring's plain shortcut beats an earlier ring's global one",
         {with(ring(1), {}, ctrlOptQ), with(ring(2), ctrlOptQ)}, true,
         {keyClaim(2, Role::automatic, ctrlOptQ)},
         {{ctrlOptQ, keyClaim(2, Role::automatic, ctrlOptQ), {keyClaim(1, Role::global, ctrlOptQ)}}}, {}},
        {"app-ring shortcut with app rings on",
         {with(ring(1), {}, {}, ctrlOptW)}, true, {keyClaim(1, Role::app, ctrlOptW)}, {}, {}},
        {"app-ring shortcut with app rings off is no claim",
         {with(ring(1), {}, {}, ctrlOptW), with(ring(2), {}, ctrlOptW)}, false,
         {keyClaim(2, Role::global, ctrlOptW)}, {}, {}},
        {"app-ring shortcut loses to a global one",
         {with(ring(1), {}, {}, ctrlOptW), with(ring(2), {}, ctrlOptW)}, true,
         {keyClaim(2, Role::global, ctrlOptW)},
         {{ctrlOptW, keyClaim(2, Role::global, ctrlOptW), {keyClaim(1, Role::app, ctrlOptW)}}}, {}},
        {"three rings: one conflict, two losers in ring order",
         {with(ring(1), ctrlOptQ), with(ring(2), ctrlOptQ), with(ring(3), ctrlOptQ)}, true,
         {keyClaim(1, Role::automatic, ctrlOptQ)},
         {{ctrlOptQ, keyClaim(1, Role::automatic, ctrlOptQ),
           {keyClaim(2, Role::automatic, ctrlOptQ), keyClaim(3, Role::automatic, ctrlOptQ)}}}, {}},
        {"bare keys are unusable and neither win nor lose",
         {with(ring(1), bareQ), with(ring(2), bareQ)}, true, {}, {},
         {keyClaim(1, Role::automatic, bareQ), keyClaim(2, Role::automatic, bareQ)}},
        {"caps lock alone does not make a shortcut",
         {with(ring(1), capsOnlyQ), with(ring(2), ctrlOptQ)}, true,
         {keyClaim(2, Role::automatic, ctrlOptQ)}, {}, {keyClaim(1, Role::automatic, capsOnlyQ)}},
        {"an unusable claim does not block a usable one",
         {with(ring(1), bareQ, ctrlOptQ)}, true, {keyClaim(1, Role::global, ctrlOptQ)}, {},
         {keyClaim(1, Role::automatic, bareQ)}},
        {"a device-dependent low bit makes another combination",
         {with(ring(1), ctrlOptQ), with(ring(2), ctrlOptQLowBit)}, true,
         {keyClaim(1, Role::automatic, ctrlOptQ), keyClaim(2, Role::automatic, ctrlOptQLowBit)}, {}, {}},
        {"one ring naming the same keys for two roles conflicts with itself",
         {with(ring(1), ctrlOptQ, ctrlOptQ)}, true, {keyClaim(1, Role::automatic, ctrlOptQ)},
         {{ctrlOptQ, keyClaim(1, Role::automatic, ctrlOptQ), {keyClaim(1, Role::global, ctrlOptQ)}}}, {}},
        {"bindings follow the order of first claim",
         {with(ring(1), {}, ctrlOptQ), with(ring(2), ctrlOptW), with(ring(3), {}, {}, ctrlOptE)}, true,
         {keyClaim(2, Role::automatic, ctrlOptW), keyClaim(1, Role::global, ctrlOptQ), keyClaim(3, Role::app, ctrlOptE)}, {}, {}},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.name);
        const auto plan = DuziShortcutRouting::plan(c.rings, c.appRingsOn);
        EXPECT_EQ(plan.bindings, c.bindings);
        EXPECT_EQ(plan.conflicts, c.conflicts);
        EXPECT_EQ(plan.unusable, c.unusable);
        // Emptiness depends on the bindings alone. The row with two bare keys has two unusable
        // claims and no binding, and its plan must still count as empty.
        EXPECT_EQ(plan.isEmpty(), c.bindings.empty());
    }
}

// Checks the raw claim list that comes before winners are picked, so keys that several claims name
// are still repeated in it.
TEST(DuziShortcutRouting, ClaimsComeRoleByRoleThenRingByRing)
{
    // Both rings name the same three combinations but in different roles, so a list sorted by ring
    // or by keys would not match the expected one.
    const std::vector<DuziGroup> rings = {with(ring(1), ctrlOptQ, ctrlOptW, ctrlOptE), with(ring(2), ctrlOptE, ctrlOptQ, ctrlOptW)};
    EXPECT_EQ(DuziShortcutRouting::claims(rings, true),
              (std::vector<Claim>{keyClaim(1, Role::automatic, ctrlOptQ), keyClaim(2, Role::automatic, ctrlOptE),
                                  keyClaim(1, Role::global, ctrlOptW), keyClaim(2, Role::global, ctrlOptQ),
                                  keyClaim(1, Role::app, ctrlOptE), keyClaim(2, Role::app, ctrlOptW)}));
    // Without app rings the third role drops out: two rings times two roles leaves 4 of the 6
    // claims.
    EXPECT_EQ(DuziShortcutRouting::claims(rings, false).size(), 4u);
}

// holder() answers who has a combination already, leaving out one claim if asked, for instance the
// one that is being changed.
TEST(DuziShortcutRouting, HolderFollowsClaimOrderAndSkipsTheExcludedClaim)
{
    const DuziKeystroke bareQ{12, 0};
    // Ring 1 names the keys as its plain shortcut and ring 2 as its app-ring shortcut, so ring 2
    // shows up once ring 1's claim is excluded.
    const std::vector<DuziGroup> both = {with(ring(1), ctrlOptQ), with(ring(2), {}, {}, ctrlOptQ)};
    // The bare key sits in the app role. plan() would call it unusable, but holder() must still
    // report it.
    const std::vector<DuziGroup> alone = {with(ring(1), ctrlOptQ, {}, bareQ)};
    struct Case {
        const char* name;
        // Points at one of the two lists above, which therefore have to outlive the table.
        const std::vector<DuziGroup>* rings;
        DuziKeystroke keys;
        // Ring and role must both match for a claim to be skipped. Excluding ring 1's global role
        // leaves its automatic claim in place, and that one is returned.
        std::optional<std::pair<Uuid, Role>> excluding;
        std::optional<Claim> holder;
    };
    const std::vector<Case> cases = {
        {"first claim without exclusion", &both, ctrlOptQ, {}, keyClaim(1, Role::automatic, ctrlOptQ)},
        {"excluding the first gives the next, also an app-ring claim", &both, ctrlOptQ,
         std::pair{fixedID(1), Role::automatic}, keyClaim(2, Role::app, ctrlOptQ)},
        {"excluding another role of the same ring excludes nothing", &both, ctrlOptQ,
         std::pair{fixedID(1), Role::global}, keyClaim(1, Role::automatic, ctrlOptQ)},
        {"excluding the only holder gives none", &alone, ctrlOptQ, std::pair{fixedID(1), Role::automatic}, std::nullopt},
        {"a bare key still has a holder", &alone, bareQ, {}, keyClaim(1, Role::app, bareQ)},
        {"keys nobody names", &both, ctrlOptW, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No app-ring switch is passed, so app-ring claims count as holders in every row.
        EXPECT_EQ(DuziShortcutRouting::holder(c.keys, *c.rings, c.excluding), c.holder);
    }
}

// The role names are stored as text, so reading must undo writing, and input that names no role
// must give an empty result and not some default role.
TEST(DuziShortcutRouting, RolesHaveTheirRawValuesTitlesAndScopes)
{
    EXPECT_EQ(shortcutRoleFromJson(toJson(Role::app)), Role::app);
    EXPECT_EQ(shortcutRoleFromRaw("global"), Role::global);
    EXPECT_EQ(shortcutRoleFromRaw("App"), std::nullopt);
    // JSON of another type, here a number, is turned down in the same way as an unknown name.
    EXPECT_EQ(shortcutRoleFromJson(Json(3)), std::nullopt);
    EXPECT_EQ(title(Role::app), "App ring shortcut");
    EXPECT_EQ(scope(Role::automatic), DuziOpenScope::automatic);
    EXPECT_EQ(scope(Role::global), DuziOpenScope::global);
    // The role and the scope have different names here: app becomes appOnly.
    EXPECT_EQ(scope(Role::app), DuziOpenScope::appOnly);
}

// Sets one trigger field at a time, so a field that hasWayToOpen() leaves out makes exactly its
// own round fail.
TEST(DuziShortcutRouting, AnyOfTheNineTriggerFieldsGivesAWayToOpen)
{
    DuziGroup plain = ring(1);
    // The flag alone must not count. The answer has to come from the trigger fields themselves.
    plain.hasShortcut = true;
    EXPECT_FALSE(hasWayToOpen(plain));
    // Lambdas without captures convert to plain function pointers. Among the values is mouse
    // button 0, which must count as set, so a check for a nonzero number would be wrong.
    const std::vector<void (*)(DuziGroup&)> setters = {
        [](DuziGroup& g) { g.keystroke = ctrlOptQ; },        [](DuziGroup& g) { g.globalKeystroke = ctrlOptQ; },
        [](DuziGroup& g) { g.appKeystroke = ctrlOptQ; },     [](DuziGroup& g) { g.mouseButton = 0; },
        [](DuziGroup& g) { g.hidButton = hid(9, 4); },       [](DuziGroup& g) { g.globalMouseButton = 3; },
        [](DuziGroup& g) { g.globalHidButton = hid(9, 4); }, [](DuziGroup& g) { g.appMouseButton = 3; },
        [](DuziGroup& g) { g.appHidButton = hid(9, 4); },
    };
    for (const auto set : setters) {
        // Each round starts from a fresh ring. With a shared one, the first setter would make all
        // later rounds pass.
        DuziGroup g = ring(1);
        set(g);
        EXPECT_TRUE(hasWayToOpen(g));
    }
}

} // namespace
} // namespace vorn
