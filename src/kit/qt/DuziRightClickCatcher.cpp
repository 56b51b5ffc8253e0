#include "kit/qt/DuziRightClickCatcher.h"

#include "kit/ContentScale.h"

#include <QMouseEvent>

namespace vorn {

DuziRightClickCatcher::DuziRightClickCatcher(QWidget* target, QWidget* promptSpace, DuziPromptCenter& center, Items items)
    : QObject(target), target_(target), promptSpace_(promptSpace), center_(center), items_(std::move(items))
{
    target->installEventFilter(this);
}

Box DuziRightClickCatcher::frame() const
{
    if (!target_ || !promptSpace_) return {};
    const QPoint origin = target_->mapTo(promptSpace_, QPoint(0, 0));
    return {toContent(origin.x()), toContent(origin.y()), toContent(target_->width()), toContent(target_->height())};
}

bool DuziRightClickCatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != target_ || event->type() != QEvent::MouseButtonPress) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const bool secondary = mouse->button() == Qt::RightButton
                           || (mouse->button() == Qt::LeftButton && mouse->modifiers().testFlag(Qt::ControlModifier));
    if (!secondary) return false;
    center_.showMenu(items_ ? items_() : std::vector<DuziGlassMenuItem>{}, frame(), true);
    return true;
}

} // namespace vorn
