#include "platform/linux/DbusNotificationCentre.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QProcess>
#include <QStandardPaths>
#include <QVariantMap>

namespace vorn {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DbusNotificationCentre::DbusNotificationCentre()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this, SLOT(notificationClosed(uint, uint)));
}

DbusNotificationCentre::~DbusNotificationCentre() = default;

bool DbusNotificationCentre::serverPresent() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return false;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(service);
    if (registered.isValid() && registered.value()) return true;
    // Servers are often started on demand by the bus.
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(service);
}

void DbusNotificationCentre::settings(std::function<void(const NotificationSettings&)> done)
{
    NotificationSettings settings;
    if (serverPresent()) settings = {NotificationSettings::Authorization::authorized, true, true, true};
    else settings.authorization = NotificationSettings::Authorization::denied;
    done(settings);
}

void DbusNotificationCentre::requestAuthorization(std::function<void(bool)> done)
{
    done(serverPresent());
}

void DbusNotificationCentre::add(const NotificationRequest& request, std::function<void(bool)> done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const auto known = posted_.find(request.identifier);
    const uint replaces = known == posted_.end() ? 0 : known->second;
    QVariantMap hints;
    // The desktop entry's name, so the notification server shows Vorn's own name and icon.
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral(VORN_APP_ID));
    call << QStringLiteral("Vorn") << replaces << QString() << QString::fromStdString(request.title)
         << QString::fromStdString(request.body) << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << hints
         << static_cast<int>(-1);
    const QDBusReply<uint> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    if (!reply.isValid()) {
        done(false);
        return;
    }
    posted_[request.identifier] = reply.value();
    done(true);
}

void DbusNotificationCentre::deliveredIdentifiers(std::function<void(std::vector<std::string>)> done)
{
    std::vector<std::string> identifiers;
    for (const auto& [identifier, id] : posted_) identifiers.push_back(identifier);
    done(identifiers);
}

void DbusNotificationCentre::removeDelivered(const std::vector<std::string>& identifiers)
{
    for (const std::string& identifier : identifiers) {
        const auto found = posted_.find(identifier);
        if (found == posted_.end()) continue;
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("CloseNotification"));
        call << found->second;
        QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
        posted_.erase(found);
    }
}

void DbusNotificationCentre::actionInvoked(uint id, const QString& action)
{
    for (const auto& [identifier, posted] : posted_)
        if (posted == id && handler_) {
            handler_(identifier, action.toStdString());
            return;
        }
}

void DbusNotificationCentre::notificationClosed(uint id, uint)
{
    std::erase_if(posted_, [id](const auto& entry) { return entry.second == id; });
}

bool DbusNotificationCentre::openSettings()
{
    // The desktops whose notification settings we know how to open.
    const std::pair<const char*, QStringList> tools[] = {
        {"gnome-control-center", {QStringLiteral("notifications")}},
        {"systemsettings", {QStringLiteral("kcm_notifications")}},
        {"xfce4-notifyd-config", {}},
    };
    for (const auto& [program, arguments] : tools) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!found.isEmpty() && QProcess::startDetached(found, arguments)) return true;
    }
    return false;
}

} // namespace vorn
