// The shortcut rows: what the caption says, which combinations are recorded, refused or ignored,
// and what reaches the configuration.

#include "OpeningTestHost.h"

#include "model/DuziKeyNames.h"
#include "platform/fake/UsKeyboardLayout.h"
#include "settings/opening/DuziShortcutRowModel.h"
#include "ScriptedKeyMonitors.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

constexpr std::uint64_t shift = DuziKeystroke::shiftFlag;
constexpr std::uint64_t control = DuziKeystroke::controlFlag;
// The option and command flags appear as "Alt" and "Super" in the texts below, so option with Q
// reads "Alt+Q".
constexpr std::uint64_t option = DuziKeystroke::optionFlag;
constexpr std::uint64_t command = DuziKeystroke::commandFlag;
// This bit and the caps lock bit lie outside the four modifiers that a shortcut may use. They are
// here to show that the recorder drops them.
constexpr std::uint64_t function = 0x800000;
constexpr std::uint64_t capsLock = 0x10000;
// Key codes get their letters from the keyboard layout, so 12 reads "Q" only because SetUp
// installs the US one.
constexpr std::uint16_t keyQ = 12;
constexpr std::uint16_t keyW = 13;
constexpr std::uint16_t keyF5 = 96;

// Two rings live in the fake host, and key presses come from scripted monitors. Rows are made from
// the copies work and home, while the tests read and change the stored rings through live().
class ShortcutRow : public ::testing::Test {
protected:
    // Some table tests call this again for each case. It renews the rings but leaves the host's
    // other fields as they are, so those tests must reset the edits, conflicts and refusals
    // themselves.
    void SetUp() override
    {
        DuziBrand::name = "Vorn";
        // The layout is shared by the whole process and not held by the fixture, which is why
        // TearDown takes it out again. Otherwise tests that run later would still see it.
        DuziKeyNames::setKeyboardLayout(std::make_shared<UsKeyboardLayout>());
        work = ring("Work");
        home = ring("Home");
        host.live.groups = {work, home};
    }
    std::unique_ptr<DuziShortcutRowModel> row(const DuziGroup& group, DuziShortcutRowRole role)
    {
        return std::make_unique<DuziShortcutRowModel>(host, monitors, group, role);
    }
    // With keyDown false the event is a mere change of the modifiers, as when Shift is held alone.
    void press(std::uint16_t code, std::uint64_t modifiers, bool keyDown = true)
    {
        monitors.press(code, modifiers, keyDown ? DuziKeyEvent::Type::keyDown : DuziKeyEvent::Type::flagsChanged);
    }
    void TearDown() override { DuziKeyNames::setKeyboardLayout(nullptr); }
    DuziGroup& live(std::size_t i) { return host.live.groups[i]; }

    OpeningTestHost host;
    DuziGroup work;
    DuziGroup home;
    // The rows hold on to the monitors while recording. They are locals of the tests, so they are
    // gone before the fixture is destroyed.
    vorn::testing::ScriptedKeyMonitors monitors;
};

// The rules are tried in a fixed order: locked, refusal, no keystroke set, loser of a conflict,
// refused by the system, and at last the plain caption. Most cases meet a later rule as well, so
// swapping two rules shows up here.
TEST_F(ShortcutRow, NoteTakesTheFirstRuleThatApplies)
{
    struct Case {
        const char* name;
        bool editingAppRing;
        DuziShortcutRowRole role;
        bool keystrokeSet;
        bool refusal;
        bool loser;
        bool systemRefused;
        const char* expected;
    };
    const Case cases[] = {
        {"locked beats everything", true, DuziShortcutRowRole::global, true, false, true, true,
         "Set shortcuts on one of your own rings: an app's ring takes its shortcuts from them."},
        {"the plain row is never locked", true, DuziShortcutRowRole::automatic, false, false, false, false,
         "Keyboard shortcut needs no permission. Press the keys you want."},
        {"refusal beats the caption", false, DuziShortcutRowRole::automatic, false, true, false, false,
         "Ctrl+Q is already used by Home's shortcut. Press other keys."},
        {"unset shows the caption even when claims name it", false, DuziShortcutRowRole::global, false, false, true, true,
         "Always opens this ring, in every app."},
        {"loser beats the system refusal", false, DuziShortcutRowRole::automatic, true, false, true, true,
         "Home's global shortcut already uses Ctrl+Alt+Q, so this one is not active. Record another."},
        {"system refusal", false, DuziShortcutRowRole::automatic, true, false, false, true,
         "The desktop would not give Vorn Ctrl+Alt+Q: another app holds it. Record another."},
        {"nothing wrong", false, DuziShortcutRowRole::automatic, true, false, false, false,
         "Keyboard shortcut needs no permission. Press the keys you want."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        host.editing = c.editingAppRing ? std::optional<Uuid>(Uuid::random()) : std::nullopt;
        const DuziKeystroke held = keys(keyQ, control | option);
        // The keystroke goes into the stored ring and not into work, because the row shows what
        // the configuration holds.
        if (c.keystrokeSet) keystrokeField(live(0), c.role) = held;
        // Home holds Ctrl+Q in every case. It differs from the Ctrl+Alt+Q above, so it matters
        // only in the case that presses it to bring about a refusal.
        live(1).keystroke = keys(keyQ, control);
        host.conflicts.clear();
        host.refused.clear();
        if (c.loser)
            host.conflicts.push_back({held, {home.id, DuziShortcutRowRole::global, held}, {{work.id, c.role, held}}});
        // The desktop's refusal names the ring, the role and the keystroke, so it concerns this
        // row alone.
        if (c.systemRefused) host.refused.push_back({work.id, c.role, held});
        auto model = row(work, c.role);
        if (c.refusal) {
            // Keys are looked at only while recording, so the refusal cannot be brought about
            // without this.
            model->toggleRecording();
            press(keyQ, control, true);
        }
        EXPECT_EQ(model->note(), c.expected);
    }
}

TEST_F(ShortcutRow, AppRowCaptionFollowsWhetherAppRingsAreOn)
{
    auto model = row(work, DuziShortcutRowRole::app);
    EXPECT_EQ(model->note(), "Opens the front app's ring. In an app Vorn has not met, it creates that app's ring and opens it.");
    // Only this role depends on app rings, and its note changes without the row being made again.
    host.appRings.isEnabled = false;
    EXPECT_EQ(model->note(),
              "Opens the front app's ring. App rings are off, so Vorn is not using this key; turn them on in Apps.");
}

TEST_F(ShortcutRow, RecordsOnlyTheFourModifierFlags)
{
    auto model = row(work, DuziShortcutRowRole::automatic);
    model->toggleRecording();
    EXPECT_TRUE(model->isRecording());
    // None of these three presses is a shortcut, and none is refused either: the row ignores them
    // without a message and goes on listening.
    press(56, shift, false);               // shift held alone: a modifier change
    press(keyQ, 0, true);                  // a plain key
    press(keyQ, capsLock | function, true); // neither caps lock nor Fn counts
    EXPECT_TRUE(model->isRecording());
    EXPECT_EQ(host.edits, 0);
    EXPECT_FALSE(model->refusal());

    // The flags are cut down to the four modifiers before they are stored, so of all these bits
    // only Shift is left. Without the cut, the same keys pressed with caps lock on would be stored
    // as another shortcut.
    press(keyF5, function | shift | capsLock | 0x102, true);
    EXPECT_FALSE(model->isRecording());
    EXPECT_EQ(live(0).keystroke, keys(keyF5, shift));
    EXPECT_EQ(model->note(), "Keyboard shortcut needs no permission. Press the keys you want.");
    // Once the shortcut is recorded the monitor must be gone, or the row would go on receiving the
    // user's keys.
    EXPECT_EQ(monitors.installed(), 0u);
}

TEST_F(ShortcutRow, EscapeEndsRecordingAndIsNeverRecorded)
{
    auto model = row(work, DuziShortcutRowRole::automatic);
    // Home's shortcut is there to cause a refusal, so that Escape has one to take away.
    live(1).keystroke = keys(keyQ, control);
    model->toggleRecording();
    press(keyQ, control, true);
    ASSERT_TRUE(model->refusal());
    // Escape counts by its key code alone. Even with modifiers held, which would make any other
    // key a valid shortcut, it ends the recording and writes nothing.
    press(DuziKeyRecording::escapeKeyCode, command | shift, true);
    EXPECT_FALSE(model->isRecording());
    EXPECT_FALSE(model->refusal());
    EXPECT_EQ(host.edits, 0);

    // Pressing Record again while recording cancels without writing.
    model->toggleRecording();
    model->toggleRecording();
    EXPECT_FALSE(model->isRecording());
    EXPECT_EQ(host.edits, 0);
}

// The search takes one role after the other and goes through the rings within each role. Swapping
// the two loops would name another owner when several rings hold the same keys.
TEST_F(ShortcutRow, DuplicateIsNamedInRoleOrderThenRingOrder)
{
    const DuziKeystroke combo = keys(keyW, control | option);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        DuziShortcutRowRole recording;
        const char* refusal; // none: recorded
    };
    const Case cases[] = {
        {"a plain shortcut of a later ring wins over a global one of an earlier ring",
         [&] {
             // Work's global shortcut comes first by ring and Home's plain one first by role. The
             // refusal names Home, so the role decides.
             live(0).globalKeystroke = combo;
             live(1).keystroke = combo;
         },
         DuziShortcutRowRole::app, "Ctrl+Alt+W is already used by Home's shortcut. Press other keys."},
        {"this ring in another role", [&] { live(0).appKeystroke = combo; }, DuziShortcutRowRole::automatic,
         "Ctrl+Alt+W is already used by Work's app ring shortcut. Press other keys."},
        {"this ring's own combination is recorded again", [&] { live(0).keystroke = combo; },
         DuziShortcutRowRole::automatic, nullptr},
        {"a stored keystroke with extra flag bits is still a duplicate",
         [&] { live(1).globalKeystroke = keys(keyW, control | option | capsLock | 0x100 | 0x800000); },
         DuziShortcutRowRole::automatic, "Ctrl+Alt+W is already used by Home's global shortcut. Press other keys."},
        {"another key is free", [&] { live(1).keystroke = keys(keyQ, control | option); }, DuziShortcutRowRole::automatic,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        host.edits = 0;
        // This has to follow SetUp, which replaces both rings and would wipe out the arranged
        // keystrokes. It also has to come before the key press, which is when duplicates are
        // looked for.
        c.arrange();
        auto model = row(work, c.recording);
        model->toggleRecording();
        press(keyW, control | option, true);
        if (c.refusal) {
            EXPECT_EQ(model->refusal(), std::optional<std::string>(c.refusal));
            // The row stays in recording after a refusal, so other keys can be pressed at once.
            EXPECT_TRUE(model->isRecording()) << "a refused combination keeps listening";
            EXPECT_EQ(host.edits, 0);
        } else {
            EXPECT_FALSE(model->refusal());
            EXPECT_FALSE(model->isRecording());
            EXPECT_EQ(keystrokeField(live(0), c.recording), combo);
        }
    }
}

TEST_F(ShortcutRow, DuplicatesAreCheckedAgainstTheOwnRingsWhileAnAppRingIsEdited)
{
    // The live configuration is the app ring's; the user's own rings wait aside.
    DuziConfiguration own;
    own.groups = {work, home};
    // Only the copy set aside has this shortcut. Home in the live configuration does not, so the
    // refusal below can come from nowhere else.
    own.groups[1].globalKeystroke = keys(keyQ, command);
    host.stashed = own;
    host.editing = Uuid::random();
    auto model = row(work, DuziShortcutRowRole::automatic);
    model->toggleRecording();
    press(keyQ, command, true);
    EXPECT_EQ(model->refusal(), std::optional<std::string>("Super+Q is already used by Home's global shortcut. Press other keys."));
    // No second toggle is needed, since the refusal left the recording on. The new shortcut is
    // written to the live configuration, although duplicates are looked up in the other one.
    press(keyW, command, true);
    EXPECT_EQ(live(0).keystroke, keys(keyW, command));

    // While an app ring is edited the plain row stays open and the global one is locked. The lock
    // also stops the recording itself, so no keys are taken for a row that cannot store them.
    auto locked = row(work, DuziShortcutRowRole::global);
    EXPECT_TRUE(locked->locked());
    locked->toggleRecording();
    EXPECT_FALSE(locked->isRecording());
}

TEST_F(ShortcutRow, ARingTheConfigurationDoesNotHoldShowsItsOwnKeysAndWritesNothing)
{
    // The host does not know this ring's id, so the row falls back to the group it was made from.
    DuziGroup builtIn = ring("Essentials");
    builtIn.keystroke = keys(keyQ, control);
    auto model = row(builtIn, DuziShortcutRowRole::automatic);
    EXPECT_EQ(model->keystroke(), keys(keyQ, control));
    const DuziConfiguration before = host.live;
    model->toggleRecording();
    press(keyW, control, true);
    model->clear();
    // Neither the recorded Ctrl+W nor the clear may land in another ring. Comparing the whole
    // configuration catches a write to any of them.
    EXPECT_EQ(host.live, before);
}

TEST_F(ShortcutRow, ClearWhileRecordingKeepsListening)
{
    live(0).keystroke = keys(keyQ, control);
    auto model = row(work, DuziShortcutRowRole::automatic);
    model->toggleRecording();
    // Clearing removes the stored shortcut but not the monitor, so the next keys pressed become
    // the new shortcut.
    model->clear();
    EXPECT_FALSE(live(0).keystroke);
    EXPECT_TRUE(model->isRecording());
    press(keyW, shift, true);
    EXPECT_EQ(live(0).keystroke, keys(keyW, shift));
}

// The inner scope destroys the row in the middle of a recording. Its monitor has to go with it, or
// key events would reach a row that no longer exists.
TEST_F(ShortcutRow, ARowThatGoesAwayWhileRecordingGivesTheKeysBack)
{
    {
        auto model = row(work, DuziShortcutRowRole::automatic);
        model->toggleRecording();
        EXPECT_EQ(monitors.installed(), 1u);
    }
    EXPECT_EQ(monitors.installed(), 0u);
}

TEST(ShortcutOwnerName, NamesTheRingAndTheRole)
{
    const DuziGroup work = ring("Work");
    EXPECT_EQ(DuziShortcutRowModel::ownerName({work.id, DuziShortcutRowRole::global, {}}, {work}), "Work's global shortcut");
    // The id is not among the given rings, for example because the ring was deleted, so a general
    // phrase takes the place of its name. The role is still named.
    EXPECT_EQ(DuziShortcutRowModel::ownerName({Uuid::random(), DuziShortcutRowRole::app, {}}, {work}),
              "another ring's app ring shortcut");
}

} // namespace
} // namespace vorn::test
