/*
 * Reads and changes the desktop's accessibility state with blocking calls on the session bus. A
 * read gathers the session type and the mouse node counts first, so these are filled in even when
 * the bus gives nothing. Both directions go through one helper that builds the call and waits; a
 * failure shows as a reply of another type than ReplyMessage.
 */
#include "platform/linux/LinuxDesktopAccess.h"

#include "platform/linux/HidrawDevices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace vorn {
namespace {

constexpr const char* kAccessibilityBusService = "org.a11y.Bus";
constexpr const char* kAccessibilityBusPath = "/org/a11y/bus";

QDBusMessage callAccessibilityBus(const QString& interface, const QString& method, const QList<QVariant>& arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kAccessibilityBusService, kAccessibilityBusPath, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, LinuxDesktopAccess::busTimeoutMs);
}

} // namespace

DesktopAccessState LinuxDesktopAccess::read() const
{
    DesktopAccessState state;
    state.wayland = isWaylandSession();
    const auto [mice, readable] = HidrawDevices::nodeCounts();
    state.mice = mice;
    state.readableMice = readable;
    if (!QDBusConnection::sessionBus().isConnected()) return state;
    const QDBusMessage address = callAccessibilityBus("org.a11y.Bus", "GetAddress");
    // With no arguments in the reply, value(0) is an invalid variant whose string is empty, so
    // that case also leaves accessibility at its default.
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().value(0).toString().isEmpty())
        return state;
    // An address proves that the bus is there, so the state is off until the switch reads true; a
    // failed Get ends as off too.
    state.accessibility = DesktopAccessState::Accessibility::off;
    const QDBusMessage enabled =
        callAccessibilityBus("org.freedesktop.DBus.Properties", "Get", {QString("org.a11y.Status"), QString("IsEnabled")});
    if (enabled.type() == QDBusMessage::ReplyMessage
        && qvariant_cast<QDBusVariant>(enabled.arguments().value(0)).variant().toBool())
        state.accessibility = DesktopAccessState::Accessibility::on;
    return state;
}

std::optional<std::string> LinuxDesktopAccess::turnOnAccessibility()
{
    if (!QDBusConnection::sessionBus().isConnected()) return std::string("There is no session bus to ask.");
    // Properties.Set expects a variant as its value, so the bool is wrapped in a QDBusVariant; a
    // bare bool would change the call's signature.
    const QDBusMessage reply =
        callAccessibilityBus("org.freedesktop.DBus.Properties", "Set",
             {QString("org.a11y.Status"), QString("IsEnabled"), QVariant::fromValue(QDBusVariant(true))});
    if (reply.type() == QDBusMessage::ReplyMessage) return std::nullopt;
    const std::string why = reply.errorMessage().toStdString();
    return why.empty() ? std::string("The accessibility bus did not answer.") : why;
}

} // namespace vorn
