#include "settings/slots/qt/DuziSlotControls.h"

#include "kit/ContentScale.h"

#include <algorithm>
#include <cmath>

namespace vorn {

DuziSlotControlStrip::DuziSlotControlStrip(std::initializer_list<QWidget*> controls, double spacing, QWidget* parent)
    : KitWidget(parent), spacing_(spacing)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (QWidget* control : controls) addControl(control);
    resize(sizeHint());
}

void DuziSlotControlStrip::addControl(QWidget* control)
{
    control->setParent(this);
    control->show();
    controls_.push_back(control);
    resize(sizeHint());
    place();
}

QSize DuziSlotControlStrip::sizeHint() const
{
    int width = 0;
    int height = 0;
    const int gap = static_cast<int>(std::lround(toPixels(spacing_)));
    for (QWidget* control : controls_) {
        if (control->isHidden()) continue;
        const QSize hint = control->sizeHint();
        width += (width > 0 ? gap : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    return {std::max(width, 1), std::max(height, 1)};
}

void DuziSlotControlStrip::place()
{
    int x = 0;
    const int gap = static_cast<int>(std::lround(toPixels(spacing_)));
    for (QWidget* control : controls_) {
        if (control->isHidden()) continue;
        const QSize hint = control->sizeHint();
        control->setGeometry(x, (height() - hint.height()) / 2, hint.width(), hint.height());
        x += hint.width() + gap;
    }
}

void DuziSlotControlStrip::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    place();
}

DuziSlotFixedWidth::DuziSlotFixedWidth(QWidget* control, double width, QWidget* parent)
    : KitWidget(parent), control_(control), width_(width)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    control_->setParent(this);
    control_->show();
    setFocusProxy(control_);
    resize(sizeHint());
}

QSize DuziSlotFixedWidth::sizeHint() const
{
    return {static_cast<int>(std::lround(toPixels(width_))), control_->sizeHint().height()};
}

void DuziSlotFixedWidth::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    control_->setGeometry(rect());
}

} // namespace vorn
