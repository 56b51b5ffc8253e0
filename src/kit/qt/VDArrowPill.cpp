#include "kit/qt/VDArrowPill.h"

#include "kit/qt/KitPressableFacts.h"
#include "kit/ContentScale.h"
#include "kit/HoverLooks.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/VornRunArrow.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn {

VDArrowPill::VDArrowPill(QString title, bool filled, QWidget* parent)
    : KitWidget(parent), title_(std::move(title)), filled_(filled), animator_(new KitAnimator(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(pixels(0, 42).height());
    setFocusPolicy(Qt::TabFocus);
}

bool VDArrowPill::keyActivate()
{
    if (action_) action_();
    return true;
}

KitAccessibleFacts VDArrowPill::accessibleFacts() const
{
    return kitPressableFacts(QAccessible::Button, title_, isEnabled());
}

void VDArrowPill::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction() && isEnabled() && action_) action_();
}

double VDArrowPill::arrowProgress() const
{
    return active_.value(animator_->now());
}

void VDArrowPill::hoverChanged()
{
    active_.set(hovering() ? 1.0 : 0.0, animator_->now(), Transaction::animated(Animation::easeOut(0.2)));
    animator_->run([this](double now) { return active_.isAnimating(now); });
}

void VDArrowPill::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled() || !rect().contains(event->position().toPoint()))
        return event->ignore();
    if (action_) action_();
}

void VDArrowPill::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(QPointF(0, 0), contentSize());
    const ArrowPillLook look = arrowPillLook(filled_, hovering(), env.dark);
    painter.fillPath(roundedPath(rect, 21), toQColor(look.fill));
    if (look.border > 0) paintInnerBorder(painter, rect, 21, {look.border, look.borderColour, 0}, env.dark);
    painter.setFont(kitFont(this, shownAs(14), 500));
    painter.setPen(toQColor(look.text));
    painter.drawText(rect.adjusted(18, 0, -(5 + 32 + 8), 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title_);

    // The run arrow: a disc with two arrows, one sliding out to the right and one in from the left.
    paintRunArrow(painter, QRectF(rect.right() - 5 - 32, 5, 32, 32), arrowProgress(), toQColor(look.disc),
                  toQColor(look.arrow));
}

} // namespace vorn
