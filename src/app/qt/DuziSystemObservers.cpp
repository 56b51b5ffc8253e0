#include "app/qt/DuziSystemObservers.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QScreen>

namespace vorn {

DuziSystemObservers::DuziSystemObservers(DuziSystemEvents events, QObject* parent)
    : QObject(parent), events_(std::move(events))
{
    auto changed = [this] {
        if (events_.screensChanged) events_.screensChanged();
    };
    for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, changed](QScreen* screen) {
        watchScreen(screen);
        changed();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, changed);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, changed);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && events_.becameActive) events_.becameActive();
    });

    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected())
        watchesSleep_ = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                    QStringLiteral("org.freedesktop.login1.Manager"),
                                    QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void DuziSystemObservers::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] {
        if (events_.screensChanged) events_.screensChanged();
    });
}

void DuziSystemObservers::prepareForSleep(bool goingToSleep)
{
    const auto& event = goingToSleep ? events_.willSleep : events_.didWake;
    if (event) event();
}

} // namespace vorn
