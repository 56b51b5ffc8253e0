/*
 * Turns Qt signals and logind's system bus signals into calls of the callbacks in
 * DuziSystemEvents. The constructor makes the subscriptions, and from then on everything arrives
 * through the event loop. Screen and activation changes go straight to their callbacks, while
 * session changes pass through sessionActive, which drops repeats. An empty callback is skipped,
 * and without a system bus only the Qt events are delivered.
 */
#include "app/qt/DuziSystemObservers.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QScreen>

namespace vorn {

DuziSystemObservers::DuziSystemObservers(DuziSystemEvents events, QObject* parent)
    : QObject(parent), events_(std::move(events))
{
    // Shared by three signals with different arguments; it takes none, which Qt allows for a
    // functor.
    auto changed = [this] {
        if (events_.screensChanged) events_.screensChanged();
    };
    // Screens present at start send no screenAdded, so they are hooked here and later ones in the
    // handler below.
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

    // PrepareForSleep carries one bool, so the slot's signature must stay prepareForSleep(bool):
    // the string-based connect matches it at run time, not when compiling.
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected())
        watchesSleep_ = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                    QStringLiteral("org.freedesktop.login1.Manager"),
                                    QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    // The session lookup can block for up to half a second, so it is made only when a session
    // callback is set.
    if (events_.sessionResignedActive || events_.sessionBecameActive) watchSession();
}

void DuziSystemObservers::watchSession()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    const QByteArray id = qgetenv("XDG_SESSION_ID");
    if (!bus.isConnected() || id.isEmpty()) return;
    // One short question at start; a logind that does not answer leaves the session unwatched.
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                      QStringLiteral("/org/freedesktop/login1"),
                                                      QStringLiteral("org.freedesktop.login1.Manager"),
                                                      QStringLiteral("GetSession"));
    ask.setArguments({QString::fromUtf8(id)});
    const QDBusMessage reply = bus.call(ask, QDBus::Block, 500);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
    // Kept in the member because sessionPropertiesChanged needs the same object path when it asks
    // for the value.
    sessionPath_ = qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
    if (sessionPath_.isEmpty()) return;
    watchesSession_ = bus.connect(QStringLiteral("org.freedesktop.login1"), sessionPath_,
                                  QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                                  this, SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
}

// PropertiesChanged gives a property either with its new value in `changed` or by name alone in
// `invalidated`. The first case is used directly; the second costs a further call to read the
// value.
void DuziSystemObservers::sessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                   const QStringList& invalidated)
{
    if (interface != QStringLiteral("org.freedesktop.login1.Session")) return;
    if (const auto found = changed.find(QStringLiteral("Active")); found != changed.end()) {
        sessionActive(found->toBool());
        return;
    }
    if (!invalidated.contains(QStringLiteral("Active"))) return;
    // Only named as changed: asked without waiting, answered on this thread.
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), sessionPath_,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    ask.setArguments({QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Active")});
    // The watcher is a child of this object, so a call still open at destruction goes with it;
    // otherwise it deletes itself once answered. An error or timeout leaves the last known state.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::systemBus().asyncCall(ask, 500), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusMessage reply = call->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            sessionActive(qvariant_cast<QDBusVariant>(reply.arguments().first()).variant().toBool());
        call->deleteLater();
    });
}

void DuziSystemObservers::sessionActive(bool active)
{
    // Starts at -1, which equals neither 0 nor 1, so the first report always gets through. After
    // that, reports of 1, 1, 0 give one call for active and one for resigned.
    if (sessionActive_ == static_cast<int>(active)) return;
    sessionActive_ = active ? 1 : 0;
    const auto& event = active ? events_.sessionBecameActive : events_.sessionResignedActive;
    if (event) event();
}

void DuziSystemObservers::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] {
        if (events_.screensChanged) events_.screensChanged();
    });
}

// logind sends true just before the machine sleeps and false after it wakes.
void DuziSystemObservers::prepareForSleep(bool goingToSleep)
{
    const auto& event = goingToSleep ? events_.willSleep : events_.didWake;
    if (event) event();
}

} // namespace vorn
