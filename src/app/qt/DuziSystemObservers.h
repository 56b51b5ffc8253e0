#pragma once
// Forwards the desktop's events that the delegate logs or reacts to: screens added, removed or
// changed, the machine going to sleep and waking (logind's PrepareForSleep on the system bus), the
// session becoming active again (logind's session "Active" property is not watched; a wake covers
// the common case), and the program becoming the active application. Never removed.

#include <QObject>

#include <functional>

class QScreen;

namespace vorn {

struct DuziSystemEvents {
    std::function<void()> screensChanged;
    std::function<void()> willSleep;
    std::function<void()> didWake;
    std::function<void()> becameActive;
};

class DuziSystemObservers final : public QObject {
    Q_OBJECT
public:
    // Needs a QGuiApplication.
    explicit DuziSystemObservers(DuziSystemEvents events, QObject* parent = nullptr);

    // Whether the sleep and wake signal could be subscribed to (no system bus in a container).
    bool watchesSleep() const { return watchesSleep_; }

private Q_SLOTS:
    void prepareForSleep(bool goingToSleep);

private:
    void watchScreen(QScreen* screen);

    DuziSystemEvents events_;
    bool watchesSleep_ = false;
};

} // namespace vorn
