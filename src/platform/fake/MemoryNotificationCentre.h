#pragma once
// An in-memory notification centre: answers at once, records what was posted and removed, and lets a
// test decide the settings, the answer to a permission request and whether posts succeed.

#include "platform/NotificationCentre.h"

#include <algorithm>

namespace vorn {

class MemoryNotificationCentre final : public NotificationCentre {
public:
    NotificationSettings current;
    bool grantsAuthorization = true;
    bool acceptsPosts = true;
    bool knowsSettings = true;

    int settingsReads = 0;
    int authorizationRequests = 0;
    int openedSettings = 0;
    std::vector<NotificationRequest> posted;
    std::vector<std::string> delivered;
    std::vector<std::vector<std::string>> removals;
    ResponseHandler handler;

    void settings(std::function<void(const NotificationSettings&)> done) override
    {
        ++settingsReads;
        done(current);
    }
    void requestAuthorization(std::function<void(bool)> done) override
    {
        ++authorizationRequests;
        current.authorization = grantsAuthorization ? NotificationSettings::Authorization::authorized
                                                    : NotificationSettings::Authorization::denied;
        if (grantsAuthorization) current.alerts = current.centre = current.lockScreen = true;
        done(grantsAuthorization);
    }
    void add(const NotificationRequest& request, std::function<void(bool)> done) override
    {
        if (acceptsPosts) {
            posted.push_back(request);
            std::erase(delivered, request.identifier);
            delivered.push_back(request.identifier);
        }
        done(acceptsPosts);
    }
    void deliveredIdentifiers(std::function<void(std::vector<std::string>)> done) override { done(delivered); }
    void removeDelivered(const std::vector<std::string>& identifiers) override
    {
        removals.push_back(identifiers);
        for (const std::string& id : identifiers) std::erase(delivered, id);
    }
    void setResponseHandler(ResponseHandler h) override { handler = std::move(h); }
    bool openSettings() override
    {
        ++openedSettings;
        return knowsSettings;
    }

    void allowAll()
    {
        current = {NotificationSettings::Authorization::authorized, true, true, true};
    }
};

} // namespace vorn
