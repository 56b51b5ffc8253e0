#pragma once
// The backdrop behind the whole settings window: the window background for the look's material and
// transparency in the environment's scheme. It never takes a click.

#include "kit/qt/KitPaintCache.h"
#include "kit/qt/KitWidget.h"

namespace vorn {

class VDWindowBackgroundView : public KitWidget {
public:
    explicit VDWindowBackgroundView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitPaintCache picture_;
};

// Paints the window background into a rectangle of content units (shared with the floating glass).
void paintWindowBackground(QPainter& painter, const QRectF& rect, VornMaterial material, double transparency, bool dark);

} // namespace vorn
