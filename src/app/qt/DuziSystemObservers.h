#pragma once
// Forwards the desktop's events that the delegate and the tray icon react to: screens added, removed
// or changed, the machine going to sleep and waking (logind's PrepareForSleep on the system bus), this
// login session stopping and starting to be the active one (logind's session "Active" property, as
// when another user is switched in), and the program becoming the active application. Never removed.

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QScreen;

namespace vorn {

struct DuziSystemEvents {
    std::function<void()> screensChanged;
    std::function<void()> willSleep;
    std::function<void()> didWake;
    std::function<void()> becameActive;
    std::function<void()> sessionResignedActive;
    std::function<void()> sessionBecameActive;
};

class DuziSystemObservers final : public QObject {
    Q_OBJECT
public:
    // Needs a QGuiApplication.
    explicit DuziSystemObservers(DuziSystemEvents events, QObject* parent = nullptr);

    // Whether the sleep and wake signal could be subscribed to (no system bus in a container).
    bool watchesSleep() const { return watchesSleep_; }
    // Whether this login session's "Active" property is watched (logind knows the session).
    bool watchesSession() const { return watchesSession_; }

private Q_SLOTS:
    void prepareForSleep(bool goingToSleep);
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    void watchScreen(QScreen* screen);

    DuziSystemEvents events_;
    void watchSession();
    void sessionActive(bool active);

    bool watchesSleep_ = false;
    bool watchesSession_ = false;
    QString sessionPath_;
    int sessionActive_ = -1; // unknown
};

} // namespace vorn
