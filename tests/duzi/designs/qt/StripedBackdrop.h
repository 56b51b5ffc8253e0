#pragma once
// A prepared desktop capture with detail everywhere (stripes over a gradient), so a picture misplaced by
// a pixel, scaled wrongly, missing or left from another capture shows.
#include "duzi/designs/qt/DuziBackdropPreparation.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <memory>

namespace vorn::test {

// `side` pixels square, prepared for a ring of half that many points (two pixels a point).
inline std::shared_ptr<const DuziMaterialBackdrop> stripedBackdrop(QColor from, QColor to, int side)
{
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, side, side);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(picture.rect(), gradient);
    const int period = side * 3 / 20;
    for (int x = 0; x < side; x += period) painter.fillRect(x, 0, period / 3, side, QColor(20, 200, 90));
    painter.end();
    return duziPrepareBackdrop(picture, {side / 2.0, side / 2.0});
}

} // namespace vorn::test
