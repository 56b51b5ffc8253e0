#pragma once
// The desktop's dark appearance from the settings portal (org.freedesktop.appearance color-scheme:
// 1 prefers dark, 2 prefers light), else from the lightness of the application palette's window
// colour. Changes arrive as the portal's SettingChanged signal and as Qt's theme and palette change
// events.

#include "platform/SystemAppearance.h"

#include <QDBusVariant>
#include <QObject>

#include <optional>

namespace vorn {

class PortalSystemAppearance final : public QObject, public SystemAppearance {
    Q_OBJECT

public:
    explicit PortalSystemAppearance(QObject* parent = nullptr);

    // The portal's color-scheme value read at start or last announced (none without a portal).
    std::optional<unsigned> portalScheme() const { return portalScheme_; }

    // 1 → dark, 2 → light, anything else → the palette decides.
    static bool darkFor(std::optional<unsigned> portalScheme, int paletteWindowLightness);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void settingChanged(const QString& space, const QString& key, const QDBusVariant& value);

private:
    void readPortal();
    void refresh();

    std::optional<unsigned> portalScheme_;
};

} // namespace vorn
