#pragma once
// The notifications about new versions, as far as the delegate uses them.

#include <functional>

namespace vorn {

class DuziUpdateNotifierService {
public:
    virtual ~DuziUpdateNotifierService() = default;
    // `onOpen` runs when the user opens an update notification.
    virtual void start(std::function<void()> onOpen) = 0;
    // Reads whether notifications may be shown and asks for them when they may not.
    virtual void askPermission() = 0;
};

} // namespace vorn
