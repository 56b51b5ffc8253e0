// The General page's rows that say what the desktop gives, over a real desktop's session bus and its
// accessibility bus: each row's button does what it says. Turn On switches the desktop's
// accessibility on (read back from the bus by another client), How to Allow… shows the device rule's
// steps whose Copy Commands puts the commands on the clipboard, and Check Again reads the desktop anew.
#include "EndToEndRequirement.h"
#include "TestDesktop.h"
#include "WidgetClick.h"
#include "kit/DuziPromptCenter.h"
#include "kit/VornInterface.h"
#include "kit/qt/VDButton.h"
#include "platform/fake/MemoryDefaults.h"
#include "platform/linux/LinuxDesktopAccess.h"
#include "settings/general/DuziSetupFlows.h"
#include "settings/general/qt/DuziGeneralPageView.h"
#include "settings/general/qt/DuziPermissionBadge.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vorn {
namespace {

struct NoSetup final : DuziSetupFlows {
    void chooseExportFile() override {}
    void chooseImportFile() override {}
    void confirmResetEverything() override {}
};

// Asked as another client would: the desktop's own switch, on its session bus.
bool accessibilityOnOverTheBus()
{
    QDBusMessage ask = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                                                      "Get");
    ask.setArguments({QString("org.a11y.Status"), QString("IsEnabled")});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage
        && qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().toBool();
}

TEST(PermissionRows, EachButtonDoesWhatItSaysOnARealDesktop)
{
    test::TestDesktop desktop({.name = "permission-rows"});
    ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
    // This process talks to the desktop's bus, as the program started on it would.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", desktop.sessionBusAddress().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::unsetenv("WAYLAND_DISPLAY"); // the session row reads an X11 session
    ::setenv("XDG_SESSION_TYPE", "x11", 1);
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "permission-rows";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    VORN_E2E_REQUIRE(QDBusConnection::sessionBus().isConnected(), "no session bus at " << desktop.sessionBusAddress());

    auto access = std::make_shared<LinuxDesktopAccess>();
    const DesktopAccessState before = access->read();
    ASSERT_NE(before.accessibility, DesktopAccessState::Accessibility::notRunning) << "the accessibility bus did not answer";
    // A fresh desktop session starts with accessibility off, as most do.
    if (before.accessibility == DesktopAccessState::Accessibility::on) {
        QDBusMessage off = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                          "org.freedesktop.DBus.Properties", "Set");
        off.setArguments({QString("org.a11y.Status"), QString("IsEnabled"), QVariant::fromValue(QDBusVariant(false))});
        QDBusConnection::sessionBus().call(off, QDBus::Block, 2000);
    }

    MemoryDefaults defaults;
    VornInterface look(defaults);
    DuziPromptCenter prompts;
    NoSetup setup;
    DuziGeneralPageServices services{look, prompts, setup};
    bool atLogin = false;
    services.opensAtLogin = {[&] { return atLogin; }, [&](bool on) { atLogin = on; }};
    int reads = 0;
    services.desktopAccess = [&] {
        ++reads;
        return access->read();
    };
    services.turnOnAccessibility = [&] { return access->turnOnAccessibility(); };
    DuziGeneralPageView page(std::move(services), 0);
    page.resize(700, 600);
    page.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(page.badges().size(), 3u);
    DuziPermissionBadge* bus = page.badges()[0];
    DuziPermissionBadge* devices = page.badges()[1];
    DuziPermissionBadge* session = page.badges()[2];

    // Accessibility bus: off, and its button says Turn On.
    EXPECT_EQ(bus->row().badge, "Off");
    EXPECT_EQ(bus->button()->title(), "Turn On");
    test::click(bus->button());
    EXPECT_TRUE(accessibilityOnOverTheBus());
    ASSERT_TRUE(prompts.dialog().value());
    EXPECT_NE(prompts.dialog().value()->message.find("restart"), std::string::npos) << prompts.dialog().value()->message;
    prompts.confirm("");
    EXPECT_EQ(bus->row().badge, "On"); // read again after the switch
    EXPECT_EQ(bus->button()->title(), "Check Again");

    // Check Again reads the desktop anew.
    const int readsBefore = reads;
    test::click(bus->button());
    EXPECT_EQ(reads, readsBefore + 1);

    // Device access: the desktop has no mouse the program reads; its button still shows the steps,
    // and Copy Commands copies them.
    EXPECT_EQ(devices->row().badge, "No mouse");
    EXPECT_TRUE(devices->granted()); // nothing to read is nothing wrong
    EXPECT_EQ(devices->button()->title(), "How to Allow…");
    test::click(devices->button());
    ASSERT_TRUE(prompts.dialog().value());
    EXPECT_EQ(prompts.dialog().value()->title, "Allow device access");
    EXPECT_NE(prompts.dialog().value()->message.find("70-vorn.rules"), std::string::npos);
    QApplication::clipboard()->clear();
    prompts.cancel(); // Copy Commands
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), deviceAccessCommands());

    // The session row: an X11 session, nothing to press.
    EXPECT_EQ(session->row().badge, "X11");
    EXPECT_FALSE(session->button()->isVisibleTo(session));
}

} // namespace
} // namespace vorn
