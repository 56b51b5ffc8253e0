#include "settings/kit/qt/VDWindowBackgroundView.h"

#include "settings/kit/ContentScale.h"
#include "settings/kit/WindowBackgroundPaint.h"
#include "settings/kit/qt/KitPainter.h"

#include <QPainter>

namespace vorn {

VDWindowBackgroundView::VDWindowBackgroundView(QWidget* parent) : KitWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void paintWindowBackground(QPainter& painter, const QRectF& rect, VornMaterial material, double transparency, bool dark)
{
    QPainterPath shape;
    shape.addRect(rect);
    paintLayers(painter, shape, windowBackgroundPaint(material, transparency, dark), dark);
}

void VDWindowBackgroundView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    paintWindowBackground(painter, QRectF(QPointF(0, 0), contentSize()), env.material, env.transparency, env.dark);
}

} // namespace vorn
