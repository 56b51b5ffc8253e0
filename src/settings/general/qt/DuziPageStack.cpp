#include "settings/general/qt/DuziPageStack.h"

#include "kit/ContentScale.h"
#include "kit/qt/DuziCard.h"
#include "kit/qt/DuziRow.h"

#include <cmath>

namespace vorn {

DuziPageStack::DuziPageStack(double spacing, QWidget* parent) : KitWidget(parent), spacing_(spacing) {}

void DuziPageStack::add(QWidget* child, HeightFor heightFor, double leadingInset)
{
    child->setParent(this);
    items_.push_back({child, std::move(heightFor), leadingInset, 0});
}

void DuziPageStack::addSpace(double height)
{
    items_.push_back({nullptr, {}, 0, height});
}

double DuziPageStack::measure(const Item& item, double width) const
{
    if (!item.widget) return item.space;
    if (item.heightFor) return item.heightFor(width - item.inset);
    if (auto* card = dynamic_cast<DuziCard*>(item.widget)) return card->heightFor(width - item.inset);
    if (auto* row = dynamic_cast<DuziRow*>(item.widget)) return row->heightFor(width - item.inset);
    if (auto* stack = dynamic_cast<DuziPageStack*>(item.widget)) return stack->heightFor(width - item.inset);
    return toContent(item.widget->sizeHint().height());
}

double DuziPageStack::heightFor(double width) const
{
    double height = 0;
    bool first = true;
    for (const Item& item : items_) {
        if (item.widget && item.widget->isHidden() && item.widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
        if (!first && item.widget) height += spacing_;
        height += measure(item, width);
        if (item.widget) first = false;
    }
    return height;
}

void DuziPageStack::fitHeight()
{
    const double width = contentSize().width();
    setFixedHeight(static_cast<int>(std::ceil(toPixels(heightFor(width)))));
}

void DuziPageStack::resizeEvent(QResizeEvent*)
{
    const double width = contentSize().width();
    double y = 0;
    bool first = true;
    for (const Item& item : items_) {
        if (item.widget && item.widget->isHidden() && item.widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
        if (!first && item.widget) y += spacing_;
        const double height = measure(item, width);
        if (item.widget) {
            item.widget->setGeometry(static_cast<int>(toPixels(item.inset)), static_cast<int>(std::round(toPixels(y))),
                                     static_cast<int>(std::round(toPixels(width - item.inset))),
                                     static_cast<int>(std::ceil(toPixels(height))));
            first = false;
        }
        y += height;
    }
}

} // namespace vorn
