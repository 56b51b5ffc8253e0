#include "settings/slots/qt/DuziSlotColumn.h"

#include "kit/ContentScale.h"
#include "kit/qt/DuziKitDivider.h"
#include "kit/qt/DuziRow.h"

#include <cmath>

namespace vorn {

namespace {

int columnPx(double content) { return static_cast<int>(std::lround(toPixels(content))); }

} // namespace

DuziSlotColumn::DuziSlotColumn(QWidget* parent) : KitWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void DuziSlotColumn::add(QWidget* widget, double above, double below)
{
    widget->setParent(this);
    widget->show();
    items_.push_back({widget, above, below});
    place();
    updateGeometry();
}

void DuziSlotColumn::addDivider()
{
    add(new DuziKitDivider(this));
}

void DuziSlotColumn::clear()
{
    for (const Item& item : items_) {
        item.widget->hide();
        item.widget->deleteLater();
    }
    items_.clear();
    updateGeometry();
}

void DuziSlotColumn::remove(QWidget* widget)
{
    std::erase_if(items_, [widget](const Item& item) { return item.widget == widget; });
    widget->hide();
    widget->deleteLater();
    place();
    updateGeometry();
}

double DuziSlotColumn::heightOf(const QWidget* widget, double width)
{
    if (const auto* row = dynamic_cast<const DuziRow*>(widget)) return row->heightFor(width);
    if (const auto* column = dynamic_cast<const DuziSlotColumn*>(widget)) return column->heightFor(width);
    if (widget->hasHeightForWidth()) return toContent(widget->heightForWidth(columnPx(width)));
    return toContent(widget->sizeHint().height());
}

double DuziSlotColumn::heightFor(double width) const
{
    double y = 0;
    for (const Item& item : items_) {
        if (item.widget->isHidden()) continue;
        y += item.above + heightOf(item.widget, width) + item.below;
    }
    return y;
}

void DuziSlotColumn::place()
{
    const double width = contentSize().width();
    double y = 0;
    for (const Item& item : items_) {
        if (item.widget->isHidden()) continue;
        y += item.above;
        const double height = heightOf(item.widget, width);
        item.widget->setGeometry(0, columnPx(y), columnPx(width), std::max(1, columnPx(height)));
        // A row made while the column was being rebuilt places its control now, at its real width.
        if (auto* row = dynamic_cast<DuziRow*>(item.widget)) row->relayoutControl();
        y += height + item.below;
    }
}

QSize DuziSlotColumn::sizeHint() const
{
    const double width = std::max(320.0, contentSize().width());
    return pixels(width, heightFor(width));
}

int DuziSlotColumn::heightForWidth(int width) const
{
    return columnPx(heightFor(toContent(width)));
}

void DuziSlotColumn::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    place();
}

} // namespace vorn
