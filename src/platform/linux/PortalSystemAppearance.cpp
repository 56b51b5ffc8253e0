/*
 * Derives dark mode, accent colour and reduced motion from the desktop portal's settings, with the
 * application palette as fallback for the first two. Portal values are cached as optionals, filled
 * once by blocking reads at construction and then updated by the SettingChanged signal. Each
 * change, from the portal or from the palette, ends in refresh(), which works out all three
 * results again from the cache and the current palette. An unset optional means that the portal
 * gave no usable answer.
 */
#include "platform/linux/PortalSystemAppearance.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInterface = "org.freedesktop.portal.Settings";

constexpr const char* kAppearance = "org.freedesktop.appearance";
// The desktop's switch for animations (GNOME's; the portal backends of other desktops map theirs onto it).
constexpr const char* kInterfaceSettings = "org.gnome.desktop.interface";
constexpr const char* kEnableAnimations = "enable-animations";

// A portal answer is a variant, sometimes wrapped in one more variant.
QVariant unwrapped(QVariant value)
{
    // The depth limit keeps a value nested over and over from holding the loop; what is left after
    // four layers is judged by its type like any other.
    for (int depth = 0; depth < 4 && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<unsigned> schemeOf(QVariant value)
{
    value = unwrapped(std::move(value));
    // A QDBusArgument is a still encoded structure or list, so it cannot be a plain number.
    if (value.userType() == qMetaTypeId<QDBusArgument>()) return std::nullopt;
    bool ok = false;
    const unsigned scheme = value.toUInt(&ok);
    if (!ok) return std::nullopt;
    return scheme;
}

// accent-color is a structure of three doubles; any other shape is no accent.
std::optional<std::array<double, 3>> accentOf(QVariant value)
{
    value = unwrapped(std::move(value));
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    // The signature is checked before reading, because extracting doubles from a different
    // structure would not give meaningful values.
    if (argument.currentSignature() != QLatin1String("(ddd)")) return std::nullopt;
    std::array<double, 3> parts{};
    argument.beginStructure();
    argument >> parts[0] >> parts[1] >> parts[2];
    argument.endStructure();
    return parts;
}

// enable-animations is a boolean; any other shape is unset.
std::optional<bool> enabledOf(QVariant value)
{
    value = unwrapped(std::move(value));
    if (value.userType() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

// The value of one setting; `timedOut` tells that the bus did not answer at all.
std::optional<QVariant> readSetting(const char* space, const char* key, bool& timedOut)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
    call << QString::fromLatin1(space) << QString::fromLatin1(key);
    // A desktop without the portal answers at once with an error; a hung bus is not waited on long.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 500);
    // Only NoReply counts as a hung bus. Other errors, such as a missing portal or an unknown key,
    // leave timedOut false so that the next key is still tried.
    timedOut = reply.type() == QDBusMessage::ErrorMessage && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply");
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return reply.arguments().front();
}

// The running GUI application; none in a core application (whose palette calls would crash).
QGuiApplication* guiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

} // namespace

PortalSystemAppearance::PortalSystemAppearance(QObject* parent) : QObject(parent)
{
    // The order matters: refresh() comes last so that the first published values already include
    // the portal's answers.
    readPortal();
    // The slot is matched by its text at run time, so a change to the name or parameters of
    // settingChanged must be repeated here; the compiler will not notice.
    QDBusConnection::sessionBus().connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                                          SLOT(settingChanged(QString, QString, QDBusVariant)));
    if (QGuiApplication* app = guiApplication()) app->installEventFilter(this);
    refresh();
}

// An explicit 1 or 2 from the portal wins. Any other number, or none, leaves it to the window
// colour on a scale of 0 to 255: 127 is dark, 128 is light.
bool PortalSystemAppearance::darkFor(std::optional<unsigned> portalScheme, int paletteWindowLightness)
{
    if (portalScheme == 1u) return true;
    if (portalScheme == 2u) return false;
    return paletteWindowLightness < 128;
}

std::optional<Rgba> PortalSystemAppearance::accentFor(std::optional<std::array<double, 3>> portalAccent,
                                                     std::optional<Rgba> paletteHighlight)
{
    // One bad part rejects the whole accent instead of being clamped: (0.2, 0.5, 1.2) falls back
    // to the highlight because 1.2 is above 1. NaN and infinities are rejected too.
    if (portalAccent && std::all_of(portalAccent->begin(), portalAccent->end(),
                                    [](double part) { return std::isfinite(part) && part >= 0 && part <= 1; }))
        return Rgba{(*portalAccent)[0], (*portalAccent)[1], (*portalAccent)[2], 1};
    return paletteHighlight;
}

void PortalSystemAppearance::readPortal()
{
    bool timedOut = false;
    // A failed read leaves the member as it was, while an answer of the wrong shape sets it to
    // empty.
    if (const auto scheme = readSetting(kAppearance, "color-scheme", timedOut)) portalScheme_ = schemeOf(*scheme);
    if (timedOut) return; // a hung bus costs the start one wait, not three
    if (const auto accent = readSetting(kAppearance, "accent-color", timedOut)) portalAccent_ = accentOf(*accent);
    if (timedOut) return;
    if (const auto enabled = readSetting(kInterfaceSettings, kEnableAnimations, timedOut))
        animationsEnabled_ = enabledOf(*enabled);
}

void PortalSystemAppearance::settingChanged(const QString& space, const QString& key, const QDBusVariant& value)
{
    // The signal covers all portal settings, so the namespace is compared as well as the key, and
    // unrelated changes return without a refresh.
    if (space == QLatin1String(kInterfaceSettings) && key == QLatin1String(kEnableAnimations)) {
        animationsEnabled_ = enabledOf(value.variant());
        refresh();
        return;
    }
    if (space != QLatin1String(kAppearance)) return;
    // A new value of an unexpected type clears the cached one, and refresh() then goes back to the
    // palette.
    if (key == QLatin1String("color-scheme")) portalScheme_ = schemeOf(value.variant());
    else if (key == QLatin1String("accent-color")) portalAccent_ = accentOf(value.variant());
    else return;
    refresh();
}

bool PortalSystemAppearance::eventFilter(QObject* watched, QEvent* event)
{
    // A filter on the application sees the events of its other objects too, so only those sent to
    // the application itself count. The null check covers a core application, where
    // guiApplication() gives null.
    if (watched == guiApplication() && watched && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ThemeChange))
        refresh();
    // The event is passed on, since this filter only observes.
    return QObject::eventFilter(watched, event);
}

void PortalSystemAppearance::refresh()
{
    const bool gui = guiApplication() != nullptr;
    // Without a GUI application the palette must not be touched; 255 then stands for a light
    // window, so only a portal scheme of 1 gives dark.
    const int lightness = gui ? QGuiApplication::palette().color(QPalette::Window).lightness() : 255;
    setDark(darkFor(portalScheme_, lightness));
    std::optional<Rgba> highlight;
    if (gui) {
        const QColor colour = QGuiApplication::palette().color(QPalette::Highlight);
        highlight = Rgba{colour.redF(), colour.greenF(), colour.blueF(), 1};
    }
    setAccent(accentFor(portalAccent_, highlight));
    // Comparing the optional with false is true only for an explicit false; an unset value keeps
    // motion on, which !animationsEnabled_ would get wrong.
    setReduceMotion(animationsEnabled_ == false);
}

} // namespace vorn
