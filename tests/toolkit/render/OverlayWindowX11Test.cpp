// The compositor check against a real X server: a bare Xvfb has no compositing manager until some
// client takes the _NET_WM_CM_S0 selection, as a compositor does when it starts.
#include "toolkit/render/OverlayWindow.h"
#include "EndToEndRequirement.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

using namespace vorn;

namespace {

// Runs this test program again on `display` with the xcb platform, asking the child case below
// whether it sees a compositor.
int childSeesCompositor(const QString& display, bool expected)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("VORN_EXPECT_COMPOSITOR", expected ? "1" : "0");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=OverlayWindowX11.ChildAnswers"});
    if (!child.waitForFinished(30000))
        return -1;
    return child.exitCode();
}

} // namespace

TEST(OverlayWindowX11, ChildAnswers)
{
    const QByteArray expected = qgetenv("VORN_EXPECT_COMPOSITOR");
    if (expected.isEmpty())
        GTEST_SKIP() << "runs only as the child of CompositorSelectionOwnerMeansTranslucency";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    EXPECT_EQ(x11CompositorRunning(), std::optional<bool>(expected == "1"));
}

TEST(OverlayWindowX11, CompositorSelectionOwnerMeansTranslucency)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    VORN_E2E_REQUIRE(!xvfb.isEmpty(), "Xvfb is not on the PATH");
    // A display number nobody uses.
    int number = 140 + static_cast<int>(QCoreApplication::applicationPid() % 400);
    while (QFile::exists(QString("/tmp/.X%1-lock").arg(number)))
        ++number;
    const QString display = QString(":%1").arg(number);
    QProcess server;
    server.start(xvfb, {display, "-nolisten", "tcp", "-screen", "0", "640x480x24"});
    ASSERT_TRUE(server.waitForStarted(10000));
    xcb_connection_t* connection = nullptr;
    for (int attempt = 0; attempt < 100; ++attempt) {
        connection = xcb_connect(display.toUtf8().constData(), nullptr);
        if (!xcb_connection_has_error(connection))
            break;
        xcb_disconnect(connection);
        connection = nullptr;
        QThread::msleep(50);
    }
    ASSERT_NE(connection, nullptr) << "Xvfb did not come up";

    EXPECT_EQ(childSeesCompositor(display, false), 0);

    // Take the selection the way a compositing manager does.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t owner = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, owner, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const char name[] = "_NET_WM_CM_S0";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_set_selection_owner(connection, owner, atom->atom, XCB_CURRENT_TIME);
    std::free(atom);
    xcb_flush(connection);

    EXPECT_EQ(childSeesCompositor(display, true), 0);

    xcb_disconnect(connection);
    server.terminate();
    server.waitForFinished(5000);
}
