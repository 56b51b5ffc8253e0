#pragma once
// Desktop notifications over the session bus (org.freedesktop.Notifications). There is no permission
// model: a notification server on the bus counts as allowed with every style on, none as denied, and
// a permission request answers at once. Notifications are replaced by identifier: the server's id of
// the one posted for an identifier is reused. Lives on the Qt main thread.

#include "platform/NotificationCentre.h"

#include <QObject>
#include <QString>

#include <map>

namespace vorn {

class DbusNotificationCentre final : public QObject, public NotificationCentre {
    Q_OBJECT
public:
    DbusNotificationCentre();
    ~DbusNotificationCentre() override;

    void settings(std::function<void(const NotificationSettings&)> done) override;
    void requestAuthorization(std::function<void(bool)> done) override;
    void add(const NotificationRequest& request, std::function<void(bool)> done) override;
    void deliveredIdentifiers(std::function<void(std::vector<std::string>)> done) override;
    void removeDelivered(const std::vector<std::string>& identifiers) override;
    void setResponseHandler(ResponseHandler handler) override { handler_ = std::move(handler); }
    bool openSettings() override;

private Q_SLOTS:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    bool serverPresent() const;

    std::map<std::string, uint> posted_; // identifier -> the server's id, for what this run posted
    ResponseHandler handler_;
};

} // namespace vorn
