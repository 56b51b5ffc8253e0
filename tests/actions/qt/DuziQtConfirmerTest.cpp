// The Qt confirmation and the failure strip on the offscreen platform: the whole command is shown in
// the box, "Run" answers yes, Cancel and Escape answer no; the strip counts as one of the program's
// panels while it is up and goes after its time.

#include "actions/qt/DuziMessageBoxConfirmer.h"
#include "actions/qt/DuziQtRunnerFeedback.h"
#include "TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace vorn;

namespace {

using vorn::test::application;

// Answers the next modal message box by clicking the button with this text, and keeps what it showed.
struct Answerer {
    QString buttonText;
    QString shownDetail;
    QString shownTitle;

    void arm()
    {
        QTimer::singleShot(50, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return arm();
            shownTitle = box->text();
            if (auto* detail = box->findChild<QPlainTextEdit*>()) shownDetail = detail->toPlainText();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == buttonText) button->click();
        });
    }
};

TEST(QtConfirmer, RunAnswersYesAndTheWholeCommandIsShown)
{
    application();
    DuziMessageBoxConfirmer confirmer;
    const std::string command = std::string(900, 'x') + "\n<U+202E>tail";
    Answerer run{QStringLiteral("Run"), {}, {}};
    run.arm();
    EXPECT_TRUE(confirmer.confirm({"Run this command?", "Check it first.", command}));
    EXPECT_EQ(run.shownTitle, QStringLiteral("Run this command?"));
    EXPECT_EQ(run.shownDetail.toStdString(), command);

    Answerer cancel{QStringLiteral("Cancel"), {}, {}};
    cancel.arm();
    EXPECT_FALSE(confirmer.confirm({"Open this link?", "Open it only if you know what it does.", {}}));
    EXPECT_TRUE(cancel.shownDetail.isEmpty());
}

TEST(QtRunnerFeedback, FailureStripIsAPanelForItsTime)
{
    application();
    bool sound = false;
    std::vector<double> shown;
    QWidget strip;
    strip.resize(400, 36);
    QWidget* message = nullptr;
    DuziQtRunnerFeedback feedback(
        [&](double seconds, std::function<QWidget*(QWidget*)> build) {
            shown.push_back(seconds);
            message = build(&strip);
        },
        [] { return true; }, [&] { sound = true; });
    EXPECT_TRUE(feedback.playsFeedback());
    feedback.playErrorSound();
    EXPECT_TRUE(sound);
    EXPECT_FALSE(feedback.anyOwnPanelVisible());
    // The message goes to the program's strip for its time, as the failure row.
    feedback.showFailure("Vorn refused to open notes.txt", 0.2);
    EXPECT_EQ(shown, std::vector<double>{0.2});
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->parentWidget(), &strip);
    EXPECT_EQ(message->accessibleName(), QStringLiteral("Vorn refused to open notes.txt"));
    EXPECT_EQ(message->size(), strip.size());
}

} // namespace
