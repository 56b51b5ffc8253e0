#include "settings/look/qt/DuziSpanningControl.h"

#include "kit/ContentScale.h"

#include <algorithm>

namespace vorn {

namespace {

// Wider than any row: the row always stacks it under the title, at any window width. (The row asks
// for this width before it has its own, so the row's width cannot stand in for it.)
constexpr double kBesideTitleRoom = 20000;

} // namespace

DuziSpanningControl::DuziSpanningControl(QWidget* control, Fit fit, double below, QWidget* parent)
    : KitWidget(parent), control_(control), fit_(fit), below_(below)
{
    control_->setParent(this);
}

QSize DuziSpanningControl::sizeHint() const
{
    const QSize own = control_->sizeHint();
    return QSize(std::max(own.width(), pixels(kBesideTitleRoom, 0).width()),
                 own.height() + pixels(0, below_).height());
}

void DuziSpanningControl::resizeEvent(QResizeEvent*)
{
    const QSize own = control_->sizeHint();
    const int height = std::min(own.height(), this->height());
    const int w = fit_ == Fit::whole ? width() : std::min(own.width(), width());
    control_->setGeometry(fit_ == Fit::centred ? (width() - w) / 2 : 0, 0, w, height);
}

} // namespace vorn
