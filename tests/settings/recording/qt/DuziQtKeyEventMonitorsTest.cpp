#include "settings/recording/DuziKeyRecorder.h"
#include "settings/recording/qt/DuziQtKeyEventMonitors.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vorn {
namespace {

// Made once and never taken down: Qt's devices outlive a static application at exit.
QApplication& app()
{
    static int argc = 1;
    static char name[] = "recording-test";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

constexpr std::uint32_t xShift = 1, xLock = 2, xControl = 4, xMod1 = 8, xMod4 = 64;

// The usual X modifier map, as the program's translation reads it from the server.
std::uint64_t usualMap(std::uint32_t state)
{
    std::uint64_t flags = 0;
    if (state & xShift) flags |= 0x20000;
    if (state & xControl) flags |= 0x40000;
    if (state & xMod1) flags |= 0x80000;
    if (state & xMod4) flags |= 0x100000;
    if (state & xLock) flags |= 0x10000;
    return flags;
}

// A key press as the X platform delivers it: the X key code and the X state.
bool pressNative(QWidget& target, Qt::Key key, std::uint32_t x11KeyCode, std::uint32_t xState, const QString& text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, x11KeyCode, 0, xState, text);
    event.setAccepted(false);
    QApplication::sendEvent(&target, &event);
    return event.isAccepted();
}

struct WithApplication {
    WithApplication() { app(); }
};

struct QtRecordingFixture : ::testing::Test, WithApplication {

    DuziQtKeyEventMonitors monitors{usualMap};
    std::vector<DuziKeystroke> recorded;
    std::optional<DuziKeyRecorder> recorder;
    QLineEdit field;

    void SetUp() override
    {
        recorder.emplace(monitors, DuziKeyRecording::slotMask, [this](const DuziKeystroke& keys) {
            recorded.push_back(keys);
            return true;
        });
        field.show();
        field.activateWindow();
        field.setFocus();
        QApplication::processEvents();
    }
};

TEST_F(QtRecordingFixture, CtrlQIsRecordedInsteadOfActedOn)
{
    int quits = 0;
    QAction quit(&field);
    quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit.setShortcutContext(Qt::ApplicationShortcut);
    field.addAction(&quit);
    QObject::connect(&quit, &QAction::triggered, [&] { ++quits; });

    // Unwatched, the shortcut acts: the check below means something.
    QTest::keyClick(&field, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(quits, 1);

    recorder->toggle();
    QTest::keyClick(&field, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1) << "the shortcut fired while recording";
    EXPECT_TRUE(recorder->isRecording()) << "Qt's own test event has no X key code, so it is eaten but not recorded";

    pressNative(field, Qt::Key_Q, 16 + 8, xControl);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (DuziKeystroke{12, 0x40000}));
    EXPECT_FALSE(recorder->isRecording());
    QApplication::processEvents(); // the filter leaves with the next turn

    QTest::keyClick(&field, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 2) << "the filter stayed after the recording ended";
}

TEST_F(QtRecordingFixture, KeysNeverReachTheFocusedFieldWhileRecording)
{
    recorder->toggle();
    pressNative(field, Qt::Key_A, 30 + 8, 0, "a");           // bare letter: ignored, still eaten
    pressNative(field, Qt::Key_A, 30 + 8, xLock, "A");       // Caps Lock on: still a bare letter
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_TRUE(recorder->isRecording());

    pressNative(field, Qt::Key_F5, 63 + 8, 0);                // F5 alone: a slot's key, with the function flag
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (DuziKeystroke{96, 0x800000}));
    QApplication::processEvents();

    pressNative(field, Qt::Key_A, 30 + 8, 0, "a");
    EXPECT_EQ(field.text(), "a") << "typing works again once the recording ended";
}

TEST_F(QtRecordingFixture, EscapeAndDestructionRemoveTheFilter)
{
    recorder->toggle();
    pressNative(field, Qt::Key_Escape, 1 + 8, xShift);
    EXPECT_FALSE(recorder->isRecording());
    EXPECT_TRUE(recorded.empty());

    recorder->toggle();
    recorder.reset(); // the editor closes mid-recording
    QApplication::processEvents();
    pressNative(field, Qt::Key_B, 48 + 8, 0, "b");
    EXPECT_EQ(field.text(), "b");
}

} // namespace
} // namespace vorn
