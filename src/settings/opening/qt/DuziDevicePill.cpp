#include "settings/opening/qt/DuziDevicePill.h"

#include "kit/ContentScale.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitPainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

DuziDevicePill::DuziDevicePill(QString name, QWidget* parent) : KitWidget(parent), name_(std::move(name))
{
    setToolTip(name_);
    setAccessibleName(name_);
    setFixedSize(sizeHint());
}

QFont DuziDevicePill::pillFont() const
{
    return kitFont(this, 11.160714285714285, 500);
}

QSize DuziDevicePill::sizeHint() const
{
    const double text = std::ceil(QFontMetricsF(pillFont()).horizontalAdvance(name_));
    return pixels(std::min(maxWidth, text + 24), height);
}

void DuziDevicePill::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF box(QPointF(0, 0), contentSize());
    paintSurface(painter, box, box.height() / 2, surfacePaint(VDRole::field, env.material, env.dark), env.dark);
    const int grey = env.dark ? 246 : 30;
    painter.setPen(QColor(grey, grey, grey));
    painter.setFont(pillFont());
    const QRectF text = box.adjusted(12, 0, -12, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(pillFont()).elidedText(name_, Qt::ElideRight, text.width()));
}

} // namespace vorn
