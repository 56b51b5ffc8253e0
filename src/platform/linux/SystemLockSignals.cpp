/*
 * Turns D-Bus signals and Qt screen changes into LockWatchEvent values for one handler. start()
 * subscribes once and stop() undoes the same subscriptions, so a signal added to one must be added
 * to the other. Each slot filters its signal and passes what counts to send(), the single place
 * where the handler is called. pointingDevices() stands apart: it scans udev anew on each call and
 * uses no object state.
 */
#include "platform/linux/SystemLockSignals.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QGuiApplication>
#include <QScreen>

#include <libudev.h>
#include <unistd.h>

#include <memory>
#include <string_view>

namespace vorn {

namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");

// The logind object of our own session; empty when logind cannot tell.
QString ownSessionPath()
{
    QDBusInterface manager(kLogind, QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
    if (!manager.isValid()) return {};
    QDBusReply<QDBusObjectPath> reply =
        manager.call(QStringLiteral("GetSessionByPID"), static_cast<quint32>(::getpid()));
    if (reply.isValid()) return reply.value().path();
    // The lookup by process id fails for a process that logind does not place in a session; the
    // environment may still name one.
    if (const QByteArray id = qgetenv("XDG_SESSION_ID"); !id.isEmpty()) {
        QDBusReply<QDBusObjectPath> byId = manager.call(QStringLiteral("GetSession"), QString::fromUtf8(id));
        if (byId.isValid()) return byId.value().path();
    }
    return {};
}

} // namespace

SystemLockSignals::SystemLockSignals() = default;

SystemLockSignals::~SystemLockSignals()
{
    stop();
}

void SystemLockSignals::start(LockWatchEvents::Handler handler)
{
    // Stored before the check, so a second start() swaps the handler without subscribing twice,
    // which would deliver each event twice.
    handler_ = std::move(handler);
    if (connected_) return;
    connected_ = true;
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        // SLOT() signatures are text matched at run time, so renaming a slot or changing its
        // parameters breaks this without a compile error.
        system.connect(kLogind, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
        // Kept in a member because stop() has to name the same path to undo these subscriptions.
        sessionPath_ = ownSessionPath();
        if (!sessionPath_.isEmpty()) {
            system.connect(kLogind, sessionPath_, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"),
                           this, SLOT(sessionLocked()));
            system.connect(kLogind, sessionPath_, QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("PropertiesChanged"), this,
                           SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
        }
    }
    // The empty service name below accepts the signal from whichever program sends it.
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        // Desktops publish the screen saver under either path.
        for (const QString& path : {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")})
            session.connect(QString(), path, QStringLiteral("org.freedesktop.ScreenSaver"),
                            QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
    }
    // Under a plain QCoreApplication the cast gives null and no screens are watched.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // A screen added later needs its own geometry connections, as the loop below covers only
        // those present now.
        connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
            watchScreen(screen);
            screensChanged();
        });
        connect(app, &QGuiApplication::screenRemoved, this, &SystemLockSignals::screensChanged);
        for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
    }
}

void SystemLockSignals::watchScreen(QScreen* screen)
{
    // One rearrangement can change both geometries on several screens, so the handler may get
    // several events for it.
    connect(screen, &QScreen::geometryChanged, this, &SystemLockSignals::screensChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &SystemLockSignals::screensChanged);
}

void SystemLockSignals::stop()
{
    // Cleared first and even when not connected, so send() delivers nothing from here on.
    handler_ = nullptr;
    if (!connected_) return;
    connected_ = false;
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        system.disconnect(kLogind, QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                          QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
        if (!sessionPath_.isEmpty()) {
            system.disconnect(kLogind, sessionPath_, QStringLiteral("org.freedesktop.login1.Session"),
                              QStringLiteral("Lock"), this, SLOT(sessionLocked()));
            system.disconnect(kLogind, sessionPath_, QStringLiteral("org.freedesktop.DBus.Properties"),
                              QStringLiteral("PropertiesChanged"), this,
                              SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
        }
    }
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected())
        for (const QString& path : {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")})
            session.disconnect(QString(), path, QStringLiteral("org.freedesktop.ScreenSaver"),
                               QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
    // Removes every connection from the application to this object, including the lambda, which
    // has this object as its context.
    if (auto* app = QCoreApplication::instance()) disconnect(app, nullptr, this, nullptr);
    for (QScreen* screen : QGuiApplication::screens()) disconnect(screen, nullptr, this, nullptr);
}

void SystemLockSignals::send(LockWatchEvent event)
{
    if (!handler_) return;
    // The copy keeps the function alive while it runs, since the handler may itself call stop() or
    // start() and so replace handler_.
    auto handler = handler_;
    handler(event);
}

void SystemLockSignals::prepareForSleep(bool start)
{
    // The same signal comes with false on waking up, which is not reported.
    if (start) send(LockWatchEvent::systemSleep);
}

void SystemLockSignals::sessionLocked()
{
    send(LockWatchEvent::screenLocked);
}

void SystemLockSignals::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                 const QStringList&)
{
    // The properties signal covers every interface of the session object, so others are dropped
    // here.
    if (interface != QLatin1String("org.freedesktop.login1.Session")) return;
    const auto active = changed.find(QStringLiteral("Active"));
    // Only a change to false counts: a map without Active, or with Active true, sends nothing.
    if (active != changed.end() && !active->toBool()) send(LockWatchEvent::sessionInactive);
}

void SystemLockSignals::screenSaverActiveChanged(bool active)
{
    // Reported as a lock as soon as the screen saver starts; its end is ignored.
    if (active) send(LockWatchEvent::screenLocked);
}

void SystemLockSignals::screensChanged()
{
    send(LockWatchEvent::screensChanged);
}

// No value means udev could not be asked, while 0 means the scan worked and found no such device.
std::optional<int> SystemLockSignals::pointingDevices()
{
    std::unique_ptr<udev, decltype(&udev_unref)> context(udev_new(), udev_unref);
    if (!context) return std::nullopt;
    std::unique_ptr<udev_enumerate, decltype(&udev_enumerate_unref)> scan(udev_enumerate_new(context.get()),
                                                                         udev_enumerate_unref);
    if (!scan) return std::nullopt;
    udev_enumerate_add_match_subsystem(scan.get(), "input");
    if (udev_enumerate_scan_devices(scan.get()) < 0) return std::nullopt;
    int count = 0;
    for (udev_list_entry* entry = udev_enumerate_get_list_entry(scan.get()); entry;
         entry = udev_list_entry_get_next(entry)) {
        std::unique_ptr<udev_device, decltype(&udev_device_unref)> device(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)), udev_device_unref);
        // A device can vanish between the scan and this lookup.
        if (!device) continue;
        // Count the event nodes only: each physical device also has a parent "inputN" entry.
        const char* node = udev_device_get_devnode(device.get());
        // A prefix test: "/dev/input/event3" passes, while "/dev/input/mouse0" and entries without
        // a node are skipped.
        if (!node || std::string_view(node).rfind("/dev/input/event", 0) != 0) continue;
        for (const char* tag : {"ID_INPUT_MOUSE", "ID_INPUT_TOUCHPAD", "ID_INPUT_TABLET"}) {
            const char* value = udev_device_get_property_value(device.get(), tag);
            if (value && value[0] == '1') {
                ++count;
                // A node that carries more than one of these tags still counts once.
                break;
            }
        }
    }
    return count;
}

} // namespace vorn
