#include "settings/general/qt/DuziSupportCard.h"

#include "kit/ContentScale.h"
#include "kit/ControlModels.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/KitPainter.h"

#include <QPainter>

#include <cmath>

namespace vorn {

namespace {
constexpr double kSupportPadding = 8;
}

DuziSupportCard::DuziSupportCard(QWidget* parent) : KitWidget(parent) {}

void DuziSupportCard::add(QWidget* row)
{
    row->setParent(this);
    rows_.push_back(row);
}

double DuziSupportCard::rowHeight(const QWidget* row, double width) const
{
    if (const auto* settingsRow = dynamic_cast<const DuziRow*>(row)) return settingsRow->heightFor(width);
    return toContent(row->sizeHint().height()) + 2 * kSupportPadding;
}

double DuziSupportCard::heightFor(double width) const
{
    const VDDensity density = environment().density;
    const double inner = width - 2 * cardHorizontalPadding(density);
    double height = 2 * cardVerticalPadding(density);
    for (std::size_t i = 0; i < rows_.size(); ++i) height += rowHeight(rows_[i], inner) + (i > 0 ? 1 : 0);
    return height;
}

void DuziSupportCard::resizeEvent(QResizeEvent*)
{
    const VDDensity density = environment().density;
    const double x = cardHorizontalPadding(density);
    const double inner = contentSize().width() - 2 * x;
    double y = cardVerticalPadding(density);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (i > 0) y += 1;
        const double height = rowHeight(rows_[i], inner);
        const bool support = !dynamic_cast<DuziRow*>(rows_[i]);
        const double pad = support ? kSupportPadding : 0;
        rows_[i]->setGeometry(static_cast<int>(toPixels(x)), static_cast<int>(std::round(toPixels(y + pad))),
                              static_cast<int>(toPixels(inner)), static_cast<int>(std::ceil(toPixels(height - 2 * pad))));
        y += height;
    }
}

void DuziSupportCard::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(QPointF(0, 0), contentSize());
    paintSurface(painter, rect, 24, surfacePaint(VDRole::card, env.material, env.dark), env.dark);
    const double x = cardHorizontalPadding(env.density);
    const QColor divider = env.dark ? QColor(255, 255, 255, 22) : QColor(0, 0, 0, 22);
    for (std::size_t i = 1; i < rows_.size(); ++i) {
        const double y = toContent(rows_[i]->geometry().top()) - (dynamic_cast<DuziRow*>(rows_[i]) ? 1 : kSupportPadding + 1);
        painter.fillRect(QRectF(x, y, rect.width() - 2 * x, 0.5), divider);
    }
}

} // namespace vorn
