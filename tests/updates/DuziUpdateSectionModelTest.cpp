// The About page's update row over the real updater on the fake clock: what every state shows and
// lets the user do, the short timers ("Checking" held, "Still checking", the failure line, the reason
// line), the "Later" notice, the percentage, and what "showUpdate" opens.

#include "UpdaterFixture.h"

#include "model/DuziBrand.h"
#include "updates/DuziUpdateSectionModel.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Kind = DuziUpdateState::Kind;
using Row = DuziUpdateRowModel::Kind;
using Action = DuziUpdateAction;

// The base fixture plus a section and a record of each what's-new request it makes. The callback
// captures this, so a fixture must not be moved or copied once make() has run. The section goes
// first on destruction, being the last member declared, and so before the record it writes to and
// before the updater and scheduler of the base that it refers to.
struct SectionFixture : UpdaterFixture {
    std::vector<DuziWhatsNewAsk> asked;
    std::unique_ptr<DuziUpdateSectionModel> section;

    // Hides the base fixture's make(), which creates an updater without starting it; this one
    // starts it too. The brand name is a global that goes into the titles, so it is set before the
    // section exists. The updater has to be there before the section takes a reference to it.
    DuziUpdateSectionModel& make()
    {
        DuziBrand::name = "Vorn";
        started();
        section = std::make_unique<DuziUpdateSectionModel>(*updater, scheduler, "1.2.0",
                                                           [this](DuziWhatsNewAsk ask) { asked.push_back(std::move(ask)); });
        // Puts the section on screen, which the timer tests depend on: one of them calls
        // disappeared() later and expects the long-check clock to stand still.
        section->appeared();
        return *section;
    }
    // The info goes in before the state, so that whatever reacts to the available state already
    // finds the version there.
    void offer(std::string version = "1.3.0")
    {
        DuziUpdateInfo info;
        info.version = std::move(version);
        info.build = "51";
        updater->info.set(info);
        updater->state.set(DuziUpdateState::of(Kind::available));
    }
};

// Flattens the buttons into their titles and marks a disabled one with " (off)", so a single
// comparison covers number, order, wording and whether each can be pressed.
std::vector<std::string> titles(const DuziUpdateRowModel& row)
{
    std::vector<std::string> out;
    for (const auto& button : row.buttons) out.push_back(button.title + (button.enabled ? "" : " (off)"));
    return out;
}

TEST(DuziUpdateSectionModel, EveryStateShowsItsRowTextsAndButtons)
{
    struct Case {
        DuziUpdateState state;
        Row row;
        std::string text;
        std::vector<std::string> buttons;
        std::string tooltip;
    };
    // The offer row has an empty text because its two versions travel in appVersion and
    // newVersion, which the next test reads. Extracting and installing expect no buttons at all:
    // from there on the row gives the user nothing to cancel with.
    const std::vector<Case> cases = {
        {DuziUpdateState::of(Kind::checking), Row::checking, "Checking", {"Cancel check"}, ""},
        {DuziUpdateState::of(Kind::idle), Row::version, "1.2.0", {"What's New in Vorn 1.2.0", "Check Again"}, ""},
        {DuziUpdateState::of(Kind::upToDate), Row::version, "1.2.0", {"What's New in Vorn 1.2.0", "Check Again"}, ""},
        {DuziUpdateState::of(Kind::available), Row::offer, "", {"What's New in Vorn 1.3.0", "Update"}, ""},
        {DuziUpdateState::of(Kind::downloading), Row::download, "Downloading", {"Cancel download"}, ""},
        {DuziUpdateState::of(Kind::extracting), Row::verifying, "Verifying", {}, ""},
        {DuziUpdateState::of(Kind::installing), Row::restarting, "Restarting", {}, ""},
        {DuziUpdateState::of(Kind::ready), Row::ready, "Ready to install", {"Later", "Relaunch"}, ""},
        {DuziUpdateState::failed("The feed could not be read.", "HTTP 500"), Row::failed, "Update failed", {"Try Again"},
         "The feed could not be read."},
        {DuziUpdateState::unavailable("This build isn't set up to receive updates."), Row::reason, "1.2.0",
         {"What's New in Vorn 1.2.0"}, "This build isn't set up to receive updates."},
    };
    // A fresh fixture for each case keeps held timers and the previous state from colouring the
    // next row.
    for (const Case& c : cases) {
        SectionFixture f;
        DuziUpdateSectionModel& section = f.make();
        DuziUpdateInfo info;
        info.version = "1.3.0";
        // Version 1.3.0 is known in every case, yet the idle and up-to-date rows expect "What's
        // New in Vorn 1.2.0". The title must follow the state, not the mere presence of an offered
        // version.
        f.updater->info.set(info);
        f.updater->state.set(c.state);
        const DuziUpdateRowModel row = section.row();
        const std::string key = section.stateKey();
        EXPECT_EQ(row.kind, c.row) << key;
        EXPECT_EQ(row.text, c.text) << key;
        EXPECT_EQ(titles(row), c.buttons) << key;
        EXPECT_EQ(row.tooltip, c.tooltip) << key;
        // With a started updater, being able to check and being in a settled state have to agree
        // for each state in the table.
        EXPECT_EQ(section.canCheck(), c.state.isSettled()) << key;
    }
}

TEST(DuziUpdateSectionModel, ButtonsCarryTheirActionsLooksAndLabels)
{
    SectionFixture f;
    DuziUpdateSectionModel& section = f.make();
    f.offer();
    DuziUpdateRowModel row = section.row();
    // This must be an ASSERT: with a shorter list the test has to stop before buttons[1] is read
    // past the end.
    ASSERT_EQ(row.buttons.size(), 2u);
    EXPECT_EQ(row.buttons[0].symbol, "questionmark");
    EXPECT_EQ(row.buttons[0].hoverSymbol, "doc.text");
    EXPECT_EQ(row.buttons[1].kind, DuziUpdateButtonModel::Kind::update);
    EXPECT_EQ(row.buttons[1].action, Action::acceptUpdate);
    EXPECT_EQ(row.buttons[1].accessibilityLabel, "Update to Vorn 1.3.0");
    EXPECT_EQ(row.appVersion, "1.2.0");
    EXPECT_EQ(row.newVersion, "1.3.0");

    f.updater->state.set(DuziUpdateState::of(Kind::ready));
    // The row is a copy from the moment of the call, so it is fetched again after each state
    // change.
    row = section.row();
    ASSERT_EQ(row.buttons.size(), 2u);
    EXPECT_FALSE(row.buttons[0].accent);
    // "Later" does not drop the update: it carries the install-on-quit action. The accent belongs
    // to the relaunch button beside it.
    EXPECT_EQ(row.buttons[0].action, Action::installOnQuit);
    EXPECT_EQ(row.buttons[0].hint, "Installs the update the next time Vorn quits");
    EXPECT_TRUE(row.buttons[1].accent);
    EXPECT_EQ(row.buttons[1].action, Action::installAndRelaunch);
    EXPECT_EQ(row.buttons[1].hint, "Quits Vorn and reopens it on the new version");

    f.updater->state.set(DuziUpdateState::of(Kind::idle));
    row = section.row();
    EXPECT_EQ(row.versionTooltip, "Check for updates");
    EXPECT_EQ(row.versionAccessibility, "Check for updates. Vorn 1.2.0");
    EXPECT_EQ(row.buttons[1].symbol, "arrow.clockwise");
    EXPECT_FALSE(row.buttons[1].hoverSymbol);
}

TEST(DuziUpdateSectionModel, WithoutTheFrameworkNothingCanCheckAndTheVersionDims)
{
    // This test goes without SectionFixture, whose make() would start the updater, so it has to
    // set the global name itself.
    DuziBrand::name = "Vorn";
    UpdaterFixture plain;
    plain.make(); // never started: no framework
    DuziUpdateSectionModel section(*plain.updater, plain.scheduler, "1.2.0", {});
    // Idle is a state in which a started updater can check, as the table above shows. The refusals
    // below therefore come from the missing framework and not from the state.
    plain.updater->state.set(DuziUpdateState::of(Kind::idle));
    const DuziUpdateRowModel row = section.row();
    EXPECT_FALSE(section.canCheck());
    EXPECT_FALSE(row.versionEnabled);
    EXPECT_DOUBLE_EQ(row.versionOpacity, 0.6);
    EXPECT_EQ(titles(row), (std::vector<std::string>{"What's New in Vorn 1.2.0", "Check Again (off)"}));
    section.pressVersion();
    EXPECT_FALSE(section.holdsChecking()) << "a refused check holds nothing";
    // With no window to show it in, what's new does nothing.
    section.press(Action::whatsNew);
}

TEST(DuziUpdateSectionModel, ACheckFromTheVersionButtonReadsCheckingForAtLeastOnePointOneSeconds)
{
    SectionFixture f;
    DuziUpdateSectionModel& section = f.make();
    f.updater->state.set(DuziUpdateState::of(Kind::upToDate));
    section.pressVersion();
    EXPECT_TRUE(section.holdsChecking());
    // The updater answers at once: up to date again.
    f.updater->state.set(DuziUpdateState::of(Kind::upToDate));
    // Half a second in, the updater is already up to date, but the hold started by the press still
    // covers that answer, including the button that goes with it.
    f.scheduler.advance(0.5);
    EXPECT_EQ(section.row().kind, Row::checking);
    EXPECT_EQ(section.row().text, "Checking");
    EXPECT_EQ(titles(section.row()), std::vector<std::string>{"Cancel check"});
    // 0.5 + 0.61 = 1.11 s, just past the 1.1 s hold, so the row falls back to the updater's own
    // state.
    f.scheduler.advance(0.61);
    EXPECT_EQ(section.row().kind, Row::version);
}

TEST(DuziUpdateSectionModel, ALongCheckReadsStillCheckingAfterTwelveSecondsAndTheNextStartsAfresh)
{
    SectionFixture f;
    DuziUpdateSectionModel& section = f.make();
    f.updater->state.set(DuziUpdateState::of(Kind::checking));
    f.scheduler.advance(11.9);
    EXPECT_EQ(section.row().text, "Checking");
    // 11.9 + 0.2 = 12.1 s brings the check over the twelve-second mark.
    f.scheduler.advance(0.2);
    EXPECT_EQ(section.row().text, "Still checking");
    // Passing through idle ends the first check. If its elapsed time were carried over, the second
    // check would read "Still checking" from its first moment.
    f.updater->state.set(DuziUpdateState::of(Kind::idle));
    f.updater->state.set(DuziUpdateState::of(Kind::checking));
    EXPECT_EQ(section.row().text, "Checking");
    // Off screen the clocks stop.
    section.disappeared();
    // Twenty seconds would be well past the mark if the clock were still running.
    f.scheduler.advance(20);
    EXPECT_EQ(section.row().text, "Checking");
}

TEST(DuziUpdateSectionModel, TheFailureLineShowsForFourSecondsUnlessTheStateMovesOn)
{
    SectionFixture f;
    DuziUpdateSectionModel& section = f.make();
    f.updater->state.set(DuziUpdateState::failed("The download was interrupted. Nothing was changed.", "timeout"));
    EXPECT_EQ(section.row().explanation, "The download was interrupted. Nothing was changed.");
    f.scheduler.advance(3.9);
    EXPECT_TRUE(section.row().explanation);
    // 3.9 + 0.2 = 4.1 s, just past the four seconds. The explanation goes, while the state itself
    // is still failed.
    f.scheduler.advance(0.2);
    EXPECT_FALSE(section.row().explanation);
    EXPECT_EQ(section.row().tooltip, "The download was interrupted. Nothing was changed.") << "the tooltip stays";

    f.updater->state.set(DuziUpdateState::of(Kind::idle));
    f.updater->state.set(DuziUpdateState::failed("Again.", std::nullopt));
    // One second leaves three on the second failure's timer, so the line's disappearance below
    // must come from the state change and not from the timer.
    f.scheduler.advance(1);
    f.updater->state.set(DuziUpdateState::of(Kind::checking));
    EXPECT_FALSE(section.showsFailure()) << "leaving failed takes the line with it";
    EXPECT_FALSE(section.row().explanation);
}

TEST(DuziUpdateSectionModel, TheOffReasonShowsFiveSecondsFromTheFirstPressAndASecondPressDoesNotExtendIt)
{
    SectionFixture f;
    DuziUpdateSectionModel& section = f.make();
    f.updater->state.set(DuziUpdateState::unavailable("This build isn't set up to receive updates."));
    EXPECT_FALSE(section.row().explanation);
    section.pressReason();
    EXPECT_EQ(section.row().explanation, "This build isn't set up to receive updates.");
    f.scheduler.advance(3);
    section.pressReason();
    // Counting from the first press, 3 + 2.01 = 5.01 s. Had the second press restarted the five
    // seconds, the line would stay until 8 s.
    f.scheduler.advance(2.01);
    EXPECT_FALSE(section.row().explanation) << "the first press's task ends the line";
    section.pressReason(); // the second task still ends 3 s after this one started
    // The third press came at 5.01 s and this brings the clock to 8.02 s. The second press's task
    // fires at 8 s and takes the line away, although the third press's own task is not due until
    // 10.01 s.
    f.scheduler.advance(3.01);
    EXPECT_FALSE(section.row().explanation);
}

TEST(DuziUpdateSectionModel, LaterShowsInstallsWhenVornQuitsUntilTheNoticeGoes)
{
    SectionFixture f;
    DuziUpdateSectionModel& section = f.make();
    f.updater->state.set(DuziUpdateState::of(Kind::idle));
    // The row swaps the version for the install text on this notice. The cancel notice set further
    // down is a notice too, but leaves the version showing, so having some notice is not enough.
    f.updater->notice.set("Update ready. It installs when Vorn next quits.");
    EXPECT_EQ(section.row().text, "Installs when Vorn quits");
    EXPECT_EQ(section.row().versionAccessibility, "Check for updates. Vorn 1.2.0") << "the label keeps naming the version";
    f.updater->notice.set("Download canceled. Nothing was changed.");
    EXPECT_EQ(section.row().text, "1.2.0");
}

TEST(DuziUpdateSectionModel, ThePercentageIsCutNotRounded)
{
    struct Case {
        std::optional<double> progress;
        std::optional<std::string> percent;
        std::string text;
    };
    // 0.425 is 42.5 % and reads 42%; 0.999 reads 99%, so 100% does not appear before the download
    // is complete. With a percentage the text is empty, and without a known progress the word
    // "Downloading" takes its place.
    const Case cases[] = {
        {0.0, "0%", ""}, {0.425, "42%", ""}, {0.999, "99%", ""}, {1.0, "100%", ""}, {std::nullopt, std::nullopt, "Downloading"},
    };
    for (const Case& c : cases) {
        SectionFixture f;
        DuziUpdateSectionModel& section = f.make();
        f.updater->state.set(DuziUpdateState::of(Kind::downloading));
        f.updater->progress.set(c.progress);
        EXPECT_EQ(section.row().percent, c.percent);
        EXPECT_EQ(section.row().text, c.text);
        EXPECT_EQ(section.row().progress, c.progress);
    }
}

TEST(DuziUpdateSectionModel, ShowUpdateOpensWhatsNewOnlyWhileAnUpdateIsOffered)
{
    SectionFixture f;
    DuziUpdateSectionModel& section = f.make();
    f.updater->state.set(DuziUpdateState::of(Kind::idle));
    // Called directly while nothing is offered: the request must be dropped, not answered with the
    // notes of the running version.
    section.showUpdatePosted();
    EXPECT_TRUE(f.asked.empty());
    f.offer("1.3.0");
    // The request is a counter, so raising it by one is a change the section can observe, even
    // when the same update is asked for again.
    f.updater->showUpdateRequests.set(f.updater->showUpdateRequests.value() + 1); // what the updater posts
    ASSERT_EQ(f.asked.size(), 1u);
    EXPECT_EQ(f.asked[0].version, "1.3.0");
    EXPECT_EQ(f.asked[0].kind, DuziWhatsNewKind::available);
    ASSERT_TRUE(f.asked[0].onUpdate);
    // The what's-new button outside an offer shows the running version, with nothing to start.
    f.updater->state.set(DuziUpdateState::of(Kind::upToDate));
    section.press(Action::whatsNew);
    ASSERT_EQ(f.asked.size(), 2u);
    EXPECT_EQ(f.asked[1].version, "1.2.0");
    EXPECT_EQ(f.asked[1].kind, DuziWhatsNewKind::installed);
    EXPECT_FALSE(f.asked[1].onUpdate);
}

TEST(DuziUpdateSectionModel, ATimerThatOutlivesTheSectionTouchesNothing)
{
    SectionFixture f;
    f.make();
    // The reason can be pressed while updates are unavailable, so this state comes first; the
    // press leaves the five-second task behind.
    f.updater->state.set(DuziUpdateState::unavailable("Off."));
    f.section->pressReason();
    // Back in idle the version button can start a check, which adds the 1.1 s hold and leaves the
    // updater checking.
    f.updater->state.set(DuziUpdateState::of(Kind::idle));
    f.section->pressVersion();
    // Just the section goes; the updater and the scheduler with its waiting tasks live on in the
    // fixture.
    f.section.reset();
    // The two presses' tasks are never cancelled: they stay behind the section, and a task that
    // reached it now would be a use after free.
    EXPECT_GE(f.scheduler.pendingCount(), 2u);
    // The count is a lower bound because the started updater may have tasks of its own in these
    // ten seconds, such as its launch check.
    EXPECT_GE(f.scheduler.advance(10), 2u) << "the 1.1 s and 5 s tasks ran after the section had gone";
    EXPECT_EQ(f.updater->state.value().kind, Kind::checking) << "and left the updater as the press had";
}

} // namespace
} // namespace vorn
