// DbusNotificationCentre against a real session bus (run under dbus-run-session by CTest) with a
// notification server of the test's own, on its own thread and connection: the texts sent, the
// replacement of a build's notification, closing on clear, and the default action reaching the
// response handler.
#include "platform/linux/DbusNotificationCentre.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>
#include <QVariantMap>

#include <cstdio>
#include <mutex>
#include <vector>

namespace {

class TestServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        uint replaces;
        QString summary, body;
        QStringList actions;
    };
    std::mutex mutex;
    std::vector<Shown> shown;
    std::vector<uint> closed;
    uint next = 0;

public Q_SLOTS:
    uint Notify(const QString&, uint replaces, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int)
    {
        std::lock_guard lock(mutex);
        shown.push_back({replaces, summary, body, actions});
        return replaces ? replaces : ++next;
    }
    void CloseNotification(uint id)
    {
        std::lock_guard lock(mutex);
        closed.push_back(id);
    }
};

int failures = 0;
void check(bool ok, const char* what)
{
    if (!ok) {
        ++failures;
        std::fprintf(stderr, "FAILED: %s\n", what);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QThread serverThread;
    TestServer server;
    server.moveToThread(&serverThread);
    serverThread.start();
    QDBusConnection serverBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("server"));
    check(serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server, QDBusConnection::ExportAllSlots),
          "the test server registers");
    check(serverBus.registerService(QStringLiteral("org.freedesktop.Notifications")), "the test server takes the name");

    vorn::DbusNotificationCentre centre;
    vorn::NotificationSettings settings;
    centre.settings([&](const vorn::NotificationSettings& s) { settings = s; });
    check(settings.authorization == vorn::NotificationSettings::Authorization::authorized && settings.alerts,
          "a server on the bus counts as allowed");

    std::string opened;
    centre.setResponseHandler([&](const std::string& id, const std::string& action) { opened = id + " " + action; });
    bool posted = false;
    centre.add({"com.tolvarein.vorn.update.51", "Vorn 1.3.0 is available", "A new version of Vorn is ready.", {}},
               [&](bool ok) { posted = ok; });
    check(posted, "the notification is posted");
    centre.add({"com.tolvarein.vorn.update.51", "Vorn 1.3.0 is available", "again", {}}, [](bool) {});
    {
        std::lock_guard lock(server.mutex);
        check(server.shown.size() == 2, "two posts reach the server");
        if (server.shown.size() == 2) {
            check(server.shown[0].summary == QStringLiteral("Vorn 1.3.0 is available"), "the title");
            check(server.shown[0].body == QStringLiteral("A new version of Vorn is ready."), "the body");
            check(server.shown[0].actions.contains(QStringLiteral("default")), "the default action");
            check(server.shown[0].replaces == 0 && server.shown[1].replaces == 1, "the same build replaces its notification");
        }
    }

    // The server reports a click on the notification.
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                     QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
    signal << uint(1) << QStringLiteral("default");
    serverBus.send(signal);
    QElapsedTimer timer;
    timer.start();
    while (opened.empty() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    check(opened == "com.tolvarein.vorn.update.51 default", "the default action reaches the handler");

    std::vector<std::string> delivered;
    centre.deliveredIdentifiers([&](std::vector<std::string> ids) { delivered = std::move(ids); });
    centre.removeDelivered(delivered);
    {
        std::lock_guard lock(server.mutex);
        check(server.closed == std::vector<uint>{1}, "clearing closes what this run posted");
    }
    serverThread.quit();
    serverThread.wait();
    std::printf(failures ? "failed\n" : "passed\n");
    return failures ? 1 : 0;
}

#include "DbusNotificationCentreBusCheck.moc"
