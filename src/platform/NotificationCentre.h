#pragma once
// Desktop notifications, as the program posts them. Answers may arrive on any thread; callers hop to
// the main thread themselves.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorn {

struct NotificationSettings {
    enum class Authorization { notDetermined, denied, authorized };
    Authorization authorization = Authorization::notDetermined;
    bool alerts = false;
    bool centre = false;
    bool lockScreen = false;

    bool operator==(const NotificationSettings&) const = default;
};

struct NotificationRequest {
    std::string identifier;
    std::string title;
    std::string body;
    std::map<std::string, std::string> userInfo;

    bool operator==(const NotificationRequest&) const = default;
};

class NotificationCentre {
public:
    // The action of a click on the notification itself.
    static constexpr const char* defaultAction = "default";

    using ResponseHandler = std::function<void(const std::string& identifier, const std::string& action)>;

    virtual ~NotificationCentre() = default;

    virtual void settings(std::function<void(const NotificationSettings&)> done) = 0;
    virtual void requestAuthorization(std::function<void(bool granted)> done) = 0;
    // Posting again with the same identifier replaces the earlier notification.
    virtual void add(const NotificationRequest& request, std::function<void(bool posted)> done) = 0;
    // Identifiers of the notifications this program has on screen.
    virtual void deliveredIdentifiers(std::function<void(std::vector<std::string>)> done) = 0;
    virtual void removeDelivered(const std::vector<std::string>& identifiers) = 0;
    virtual void setResponseHandler(ResponseHandler handler) = 0;
    // Opens the desktop's notification settings; false when the desktop has none we know of.
    virtual bool openSettings() = 0;
};

} // namespace vorn
