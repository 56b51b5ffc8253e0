#include "kit/qt/VornBrandMark.h"

#include "kit/ContentScale.h"
#include "toolkit/render/BrandMark.h"

#include <QPainter>

namespace vorn {

VornBrandMark::VornBrandMark(double size, QWidget* parent) : KitWidget(parent), size_(size)
{
    setFixedSize(pixels(size, size));
    setAccessibleName(QString());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VornBrandMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.scale(kContentScale, kContentScale);
    paintBrandMark(painter, QRectF(0, 0, size_, size_));
}

} // namespace vorn
