#pragma once
// The session's and the system's signals that end a keyboard lock: logind's PrepareForSleep(true)
// on the system bus, the logind session's Lock signal and its Active property turning false, the
// session bus's screen saver turning active, and Qt's screens being added, removed or changed. Also
// counts the pointing devices udev knows (mice, touchpads, tablets).

#include "platform/LockWatchEvents.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

class QScreen;

namespace vorn {

class SystemLockSignals final : public QObject {
    Q_OBJECT
public:
    SystemLockSignals();
    ~SystemLockSignals() override;

    // Delivers events to `handler` until stop(); starting again replaces it.
    void start(LockWatchEvents::Handler handler);
    void stop();
    static std::optional<int> pointingDevices();

private Q_SLOTS:
    void prepareForSleep(bool start);
    void sessionLocked();
    void sessionPropertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void screenSaverActiveChanged(bool active);
    void screensChanged();

private:
    void send(LockWatchEvent event);
    void watchScreen(QScreen* screen);

    LockWatchEvents::Handler handler_;
    QString sessionPath_;
    bool connected_ = false;
};

} // namespace vorn
