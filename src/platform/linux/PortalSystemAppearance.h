#pragma once
// The desktop's look from the settings portal (org.freedesktop.appearance): its dark appearance from
// color-scheme (1 prefers dark, 2 prefers light), else from the lightness of the application
// palette's window colour; its accent from accent-color (three doubles in 0…1; anything else means
// unset), else the palette's highlight; less motion when org.gnome.desktop.interface's
// enable-animations is false (unset or not a boolean: animations on). Changes arrive as the portal's SettingChanged signal and as
// Qt's theme and palette change events.

#include "platform/SystemAppearance.h"

#include <QDBusVariant>
#include <QObject>

#include <array>
#include <optional>

namespace vorn {

class PortalSystemAppearance final : public QObject, public SystemAppearance {
    Q_OBJECT

public:
    explicit PortalSystemAppearance(QObject* parent = nullptr);

    // The portal's color-scheme value read at start or last announced (none without a portal).
    std::optional<unsigned> portalScheme() const { return portalScheme_; }

    // The portal's accent-color read at start or last announced (none without a portal, or unset).
    std::optional<std::array<double, 3>> portalAccent() const { return portalAccent_; }

    // 1 → dark, 2 → light, anything else → the palette decides.
    static bool darkFor(std::optional<unsigned> portalScheme, int paletteWindowLightness);
    // The portal's accent when each part is a finite number in 0…1, else the palette's highlight.
    static std::optional<Rgba> accentFor(std::optional<std::array<double, 3>> portalAccent,
                                         std::optional<Rgba> paletteHighlight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void settingChanged(const QString& space, const QString& key, const QDBusVariant& value);

private:
    void readPortal();
    void refresh();

    std::optional<unsigned> portalScheme_;
    std::optional<std::array<double, 3>> portalAccent_;
    std::optional<bool> animationsEnabled_;
};

} // namespace vorn
