#include "kit/qt/DuziSheetCard.h"

#include "kit/HoverLooks.h"
#include "kit/SurfacePaint.h"
#include "kit/ContentScale.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/KitPainter.h"

#include <QPainter>

#include <cmath>

namespace vorn {

namespace {

// A settings row knows its height in content units; other rows answer for themselves.
int rowHeight(const QWidget* row, int width)
{
    if (const auto* settingsRow = dynamic_cast<const DuziRow*>(row))
        return static_cast<int>(std::ceil(settingsRow->heightFor(width / kContentScale) * kContentScale));
    return row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height();
}

} // namespace

DuziSheetCard::DuziSheetCard(QWidget* parent) : KitWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DuziSheetCard::addRow(QWidget* row, bool divided)
{
    row->setParent(this);
    rows_.push_back({row, divided && !rows_.empty()});
    updateGeometry();
}

int DuziSheetCard::heightForWidth(int width) const
{
    int height = 2 * padY;
    for (const Item& item : rows_) {
        height += rowHeight(item.row, width - 2 * padX);
    }
    return height;
}

QSize DuziSheetCard::sizeHint() const
{
    const int width = std::max(300, this->width());
    return QSize(width, heightForWidth(width));
}

void DuziSheetCard::resizeEvent(QResizeEvent*)
{
    int y = padY;
    for (const Item& item : rows_) {
        const int w = width() - 2 * padX;
        const int h = rowHeight(item.row, w);
        item.row->setGeometry(padX, y, w, h);
        y += h;
    }
}

void DuziSheetCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const KitEnvironment env = environment();
    SurfacePaint surface = surfacePaint(VDRole::card, env.material, env.dark);
    surface.shadow = {};
    paintSurface(painter, QRectF(rect()), 24 / 1.12, surface, env.dark);
    const QColor hairline = toQColor(hairlineColour(env.dark), 1.0);
    for (const Item& item : rows_)
        if (item.dividerAbove)
            painter.fillRect(QRectF(padX, item.row->y() - 0.25, width() - 2 * padX, 0.5), hairline);
}

} // namespace vorn
