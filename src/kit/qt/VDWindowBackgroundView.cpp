#include "kit/qt/VDWindowBackgroundView.h"

#include "kit/ContentScale.h"
#include "kit/WindowBackgroundPaint.h"
#include "kit/qt/KitPainter.h"

#include <QPainter>

namespace vorn {

VDWindowBackgroundView::VDWindowBackgroundView(QWidget* parent) : KitWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void paintWindowBackground(QPainter& painter, const QRectF& rect, VornMaterial material, double transparency, bool dark)
{
    paintLayers(painter, rect, windowBackgroundPaint(material, transparency, dark), dark);
}

void VDWindowBackgroundView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    // Content scrolls and glows over the background far more often than the look changes.
    const QRectF rect(QPointF(0, 0), contentSize());
    picture_.draw(painter, *this, {static_cast<double>(env.material), env.transparency, env.dark ? 1.0 : 0.0},
                  [&](QPainter& picture) { paintWindowBackground(picture, rect, env.material, env.transparency, env.dark); });
}

} // namespace vorn
