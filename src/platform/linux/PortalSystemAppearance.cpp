#include "platform/linux/PortalSystemAppearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace vorn {

namespace {

constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.Settings";

// A portal answer is a variant, sometimes wrapped in one more variant.
std::optional<unsigned> schemeOf(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const unsigned scheme = value.toUInt(&ok);
    if (!ok) return std::nullopt;
    return scheme;
}

} // namespace

PortalSystemAppearance::PortalSystemAppearance(QObject* parent) : QObject(parent)
{
    readPortal();
    QDBusConnection::sessionBus().connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                                          SLOT(settingChanged(QString, QString, QDBusVariant)));
    if (qGuiApp) qGuiApp->installEventFilter(this);
    refresh();
}

bool PortalSystemAppearance::darkFor(std::optional<unsigned> portalScheme, int paletteWindowLightness)
{
    if (portalScheme == 1u) return true;
    if (portalScheme == 2u) return false;
    return paletteWindowLightness < 128;
}

void PortalSystemAppearance::readPortal()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // A desktop without the portal answers at once with an error; a hung bus is not waited on long.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 500);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        portalScheme_ = schemeOf(reply.arguments().front());
}

void PortalSystemAppearance::settingChanged(const QString& space, const QString& key, const QDBusVariant& value)
{
    if (space != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme")) return;
    portalScheme_ = schemeOf(value.variant());
    refresh();
}

bool PortalSystemAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qGuiApp && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange))
        refresh();
    return QObject::eventFilter(watched, event);
}

void PortalSystemAppearance::refresh()
{
    const int lightness = qGuiApp ? QGuiApplication::palette().color(QPalette::Window).lightness() : 255;
    setDark(darkFor(portalScheme_, lightness));
}

} // namespace vorn
