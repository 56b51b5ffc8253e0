// The program's assembly end to end: an imported (unreviewed) command slot asks in a real message
// box before its first run and runs real zsh once confirmed; the answer is stored in the defaults
// and the next run goes without a question.

#include "actions/qt/DuziProgramActions.h"

#include "../ActionsTestSupport.h"
#include "actions/DuziRunEngine.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/fake/MemoryDefaults.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

using namespace vorn;
using namespace vorn::testing;

namespace {

using vorn::test::application;

class LinesLog final : public DuziLog {
public:
    void info(std::string_view message) override { lines.emplace_back(message); }
    void notice(std::string_view message) override { lines.emplace_back(message); }
    void error(std::string_view message) override { lines.emplace_back("error: " + std::string(message)); }
    void debug(std::string_view) override {}
    std::vector<std::string> lines;
};

int questions = 0;

void answerNextBox(const QString& button)
{
    QTimer::singleShot(30, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return answerNextBox(button);
        ++questions;
        for (QAbstractButton* candidate : box->buttons())
            if (candidate->text() == button) candidate->click();
    });
}

TEST(ProgramActions, UnreviewedCommandAsksFirstThenRunsWithoutAsking)
{
    application();
    TempFolder folder;
    FakeScheduler main;
    MemoryDefaults defaults;
    LinesLog log;
    FakeWorkspace workspace;
    int successes = 0; // every success asks once whether to give feedback
    DuziProgramActions actions(DuziProgramActionsSetup{
        .main = main, .workspace = workspace, .defaults = defaults, .log = log, .keys = nullptr, .frontApps = nullptr,
        .playsFeedback = [&] { ++successes; return false; }, .playErrorSound = {}, .toggleKeyboardLock = {},
        .showSlotInSettings = {}, .openSettings = {}, .ownDesktopID = "vorn", .ownExecutable = {}});

    const std::string marker = folder / "ran";
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::run;
    slot.run = DuziRunSpec{DuziRunSpec::Engine::command, "echo once >> '" + marker + "'", DuziRunSpec::Context::none,
                           DuziRunSpec::Show::background, false};

    answerNextBox(QStringLiteral("Cancel"));
    actions.runner().runAction(slot);
    main.advance(0.05); // the first delay, on the virtual clock
    pumpFor(main, 0.3);
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(exists(marker));

    answerNextBox(QStringLiteral("Run"));
    actions.runner().runAction(slot);
    main.advance(0.05);
    // The user's login shell runs its profile first, which on a loaded machine takes seconds.
    ASSERT_TRUE(pumpUntil(main, [&] { return successes == 1; }, 30));
    EXPECT_TRUE(exists(marker));
    EXPECT_EQ(questions, 2);
    const auto stored = defaults.document("vorn.approvedActions.v1");
    ASSERT_TRUE(stored && stored->is_array());
    EXPECT_EQ(stored->size(), 1u);

    actions.runner().runAction(slot); // approved now: no box (one would wait here unanswered)
    main.advance(0.05);
    ASSERT_TRUE(pumpUntil(main, [&] { return successes == 2; }, 30));
    EXPECT_EQ(readFile(marker), "once\nonce\n");
    EXPECT_EQ(questions, 2);
}

} // namespace
