// The desktop look over a real session bus (CTest runs this under dbus-run-session): a stand-in
// settings portal of the test's own, on its own thread and connection, answers Read the way the real
// one does (the value wrapped in one more variant) and announces changes with SettingChanged. The
// appearance reads the scheme and the accent at start and follows both; other settings and malformed
// accents change nothing they should not.

#include "../../../support/EndToEndRequirement.h"
#include "platform/linux/PortalSystemAppearance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.Settings";

// Beginning and ending the structure makes the three doubles one D-Bus struct; streamed without it
// they would be three separate values.
QVariant accentValue(double r, double g, double b)
{
    QDBusArgument argument;
    argument.beginStructure();
    argument << r << g << b;
    argument.endStructure();
    return QVariant::fromValue(argument);
}

// The settings portal's Read, answering from a table the test changes.
class StandInPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Read runs on the portal's thread while the test fills the table from its own, so both sides
    // lock this before touching the values.
    std::mutex mutex;
    std::map<QString, QVariant> values; // "namespace key" → value
    int reads = 0;

public Q_SLOTS:
    QDBusVariant Read(const QString& space, const QString& key)
    {
        std::lock_guard lock(mutex);
        ++reads;
        // The lookup key is the namespace and the key joined by one space, exactly as set() builds
        // it, for example "org.freedesktop.appearance color-scheme".
        const auto found = values.find(space + QLatin1Char(' ') + key);
        if (found == values.end()) {
            // Sending the error marks the call as answered, so the empty value returned next does
            // not go out as a second reply.
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
            return {};
        }
        return QDBusVariant(QVariant::fromValue(QDBusVariant(found->second)));
    }
};

// Runs this thread's event loop in short turns until the condition holds, which is how a signal
// from the bus gets to act on the appearance. The condition is tested before the clock, so one
// that already holds returns true at once. The short sleep keeps the wait from spinning when no
// events are pending.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

class PortalSystemAppearanceBusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VORN_E2E_REQUIRE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), "no session bus: run it under dbus-run-session");
        // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so
        // these are static. The application is made once and left in place for later tests in the
        // same process.
        static int argc = 1;
        static char name[] = "portal-bus-test";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
        // A named connection of its own makes the portal a separate bus client from the default
        // session connection. Connecting again under the same name gives back the existing
        // connection, so what one test registers has to be withdrawn in TearDown before the next.
        portalBus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal")));
        ASSERT_TRUE(portalBus->isConnected());
        // The appearance has its values as soon as it is constructed, with no event loop turn on
        // the test's thread. Read must therefore be answered from another thread while the
        // constructor runs.
        portal.moveToThread(&portalThread);
        portalThread.start();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, and then there may be no connection yet.
        if (portalBus) {
            portalBus->unregisterObject(QString::fromLatin1(kPath));
            portalBus->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        }
        // The thread has to be finished before the members are destroyed, because destroying a
        // running QThread aborts the program. Waiting on a thread that was never started returns
        // at once.
        portalThread.quit();
        portalThread.wait();
    }

    void startPortal()
    {
        // The object is registered before the name, so a client that sees the name owned can
        // already call Read.
        ASSERT_TRUE(portalBus->registerObject(QString::fromLatin1(kPath), &portal, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portalBus->registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    // Changes only what a later Read returns and sends no signal; call it before startPortal() for
    // values the appearance should find at start.
    void set(const QString& key, const QVariant& value, const QString& space = QStringLiteral("org.freedesktop.appearance"))
    {
        std::lock_guard lock(portal.mutex);
        portal.values[space + QStringLiteral(" ") + key] = value;
    }
    // Sends the signal without touching the table, so the appearance has to take the new value
    // from the signal itself. Announcing scheme 2 while the table still holds 1 must turn dark
    // off. The value has one variant layer here, where Read returns two.
    void announce(const QString& space, const QString& key, const QVariant& value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
                                                         QStringLiteral("SettingChanged"));
        signal << space << key << QVariant::fromValue(QDBusVariant(value));
        ASSERT_TRUE(portalBus->send(signal));
    }

    StandInPortal portal;
    QThread portalThread;
    std::unique_ptr<QDBusConnection> portalBus;
};

TEST_F(PortalSystemAppearanceBusTest, WithoutAPortalNothingIsDarkAndNoAccentIsNamed)
{
    vorn::PortalSystemAppearance appearance;
    EXPECT_FALSE(appearance.portalScheme());
    EXPECT_FALSE(appearance.dark().value()) << "no palette either (no GUI application): light";
    EXPECT_FALSE(appearance.accent().value());
}

TEST_F(PortalSystemAppearanceBusTest, SchemeAndAccentAreReadAtStartAndFollowed)
{
    set(QStringLiteral("color-scheme"), QVariant::fromValue(1u));
    set(QStringLiteral("accent-color"), accentValue(0.9, 0.3, 0.1));
    startPortal();

    vorn::PortalSystemAppearance appearance;
    EXPECT_EQ(appearance.portalScheme(), 1u);
    EXPECT_TRUE(appearance.dark().value());
    EXPECT_EQ(appearance.accent().value(), (vorn::Rgba{0.9, 0.3, 0.1, 1}));

    // Counting starts after the initial reads, so the counters show only what the announcements
    // below cause.
    int darkChanges = 0, accentChanges = 0;
    auto darkWatch = appearance.dark().subscribe([&](bool) { ++darkChanges; });
    auto accentWatch = appearance.accent().subscribe([&](const std::optional<vorn::Rgba>&) { ++accentChanges; });

    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), QVariant::fromValue(2u));
    ASSERT_TRUE(pumpUntil([&] { return !appearance.dark().value(); }));
    EXPECT_EQ(accentChanges, 0) << "the scheme alone changed";

    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), accentValue(0.1, 0.6, 0.2));
    ASSERT_TRUE(pumpUntil([&] { return appearance.accent().value() == vorn::Rgba{0.1, 0.6, 0.2, 1}; }));

    // Other namespaces and keys, and a scheme of the wrong type, are not the appearance.
    announce(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), QVariant::fromValue(1u));
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("contrast"), QVariant::fromValue(1u));
    // The portal's "unset" accent: no GUI application here, so no palette highlight stands in.
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), accentValue(-1, -1, -1));
    // Signals from one sender arrive in order. Once the accent is seen to be gone, the two
    // unrelated settings sent before it have been delivered too, and the checks that follow cover
    // them.
    ASSERT_TRUE(pumpUntil([&] { return !appearance.accent().value(); }));
    EXPECT_FALSE(appearance.dark().value()) << "the other settings were ignored";
    EXPECT_EQ(darkChanges, 1);

    // A malformed accent (a plain number) is no accent, never a crash.
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), accentValue(0.5, 0.5, 0.5));
    // A valid accent has to be in place first. The accent was already empty, so without this step
    // the wait after the malformed value would succeed before that value arrived.
    ASSERT_TRUE(pumpUntil([&] { return appearance.accent().value().has_value(); }));
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), QVariant::fromValue(3.0));
    ASSERT_TRUE(pumpUntil([&] { return !appearance.accent().value(); }));
    announce(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), QVariant::fromValue(1u));
    ASSERT_TRUE(pumpUntil([&] { return appearance.dark().value(); }));
}

// The setting and the result are opposites: animations false means reduced motion true. The first
// value comes from Read at start and the later ones from signals.
TEST_F(PortalSystemAppearanceBusTest, AnimationsTurnedOffReduceMotionUntilTurnedOnOrMalformed)
{
    const QString space = QStringLiteral("org.gnome.desktop.interface");
    const QString key = QStringLiteral("enable-animations");
    set(key, QVariant::fromValue(false), space);
    startPortal();

    vorn::PortalSystemAppearance appearance;
    EXPECT_TRUE(appearance.reduceMotion().value());

    announce(space, key, QVariant::fromValue(true));
    ASSERT_TRUE(pumpUntil([&] { return !appearance.reduceMotion().value(); }));
    announce(space, key, QVariant::fromValue(false));
    ASSERT_TRUE(pumpUntil([&] { return appearance.reduceMotion().value(); }));
    // The same key in the appearance namespace is not the switch; a value that is no boolean counts as unset.
    announce(QStringLiteral("org.freedesktop.appearance"), key, QVariant::fromValue(true));
    announce(space, key, QVariant::fromValue(QStringLiteral("no")));
    // The false announced earlier left motion reduced, so falling back to the unset state is a
    // visible change to wait for.
    ASSERT_TRUE(pumpUntil([&] { return !appearance.reduceMotion().value(); }));
}

} // namespace

#include "PortalSystemAppearanceBusTest.moc"
