#include "settings/look/qt/DuziSpanningControl.h"

#include "kit/ContentScale.h"

#include <algorithm>

namespace vorn {

namespace {

// Wider than any title leaves room for beside it, so the row always stacks it under the title.
constexpr double kBesideTitleRoom = 600;

} // namespace

DuziSpanningControl::DuziSpanningControl(QWidget* control, Fit fit, double below, QWidget* parent)
    : KitWidget(parent), control_(control), fit_(fit), below_(below)
{
    control_->setParent(this);
}

QSize DuziSpanningControl::sizeHint() const
{
    const QSize own = control_->sizeHint();
    const int across = parentWidget() ? parentWidget()->width() : 0;
    return QSize(std::max({own.width(), across, pixels(kBesideTitleRoom, 0).width()}),
                 own.height() + pixels(0, below_).height());
}

void DuziSpanningControl::resizeEvent(QResizeEvent*)
{
    const QSize own = control_->sizeHint();
    const int height = std::min(own.height(), this->height());
    const int w = std::min(own.width(), width());
    control_->setGeometry(fit_ == Fit::centred ? (width() - w) / 2 : 0, 0, w, height);
}

} // namespace vorn
