#include "kit/qt/VornSheetBackdrop.h"

#include "kit/ContentScale.h"
#include "kit/SheetBackdrop.h"
#include "kit/VornInterface.h"
#include "kit/qt/KitPainter.h"

#include <QPainter>

namespace vorn {

VornSheetBackdrop::VornSheetBackdrop(VornInterface& look, QWidget* parent) : KitWidget(parent), look_(look)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto repaint = [this](const auto&) { update(); };
    subscriptions_.push_back(look_.material().subscribe(repaint));
    subscriptions_.push_back(look_.frostTransparency().subscribe(repaint));
    subscriptions_.push_back(look_.liquidTransparency().subscribe(repaint));
}

double VornSheetBackdrop::strength() const
{
    return sheetBackdropStrength(look_.look());
}

void paintSheetBackdrop(QPainter& painter, const QRectF& rect, double radius, const VornLook& look, bool dark)
{
    const QPainterPath shape = roundedPath(rect, radius);
    paintLayers(painter, shape, sheetBackdropPaint(look, dark, sheetWindowColour(dark)), dark);
    if (look.material == VornMaterial::liquid) {
        painter.save();
        painter.setClipPath(shape);
        painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), 0.5), toQColor(materialFinishHairline(dark)));
        painter.restore();
    }
}

void VornSheetBackdrop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    paintSheetBackdrop(painter, QRectF(QPointF(0, 0), contentSize()), 0, look_.look(), environment().dark);
}

} // namespace vorn
