#pragma once
// The backdrop of the update row: a capsule (or a rounded rectangle) in the window's material, an
// opaque control-coloured face with a hairline in the plain material and the window's glass in frost
// and liquid, with a soft shadow; with `glow` a wash and rim of the ink that breathe every 2 s.

#include "kit/qt/KitWidget.h"

#include <optional>

namespace vorn {

class VornBadgeSurface : public KitWidget {
public:
    explicit VornBadgeSurface(std::optional<double> cornerRadius = std::nullopt, QWidget* parent = nullptr);

    void setGlow(bool glow);
    bool glow() const { return glow_; }
    // Paints the surface into `rect` (content units) of a painter already in content units.
    void paintSurfaceInto(QPainter& painter, const QRectF& rect) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> cornerRadius_;
    bool glow_ = false;
    Animated<double> glowAmount_{0.0};
};

} // namespace vorn
