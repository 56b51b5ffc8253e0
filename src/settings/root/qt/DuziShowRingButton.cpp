#include "settings/root/qt/DuziShowRingButton.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitPressableFacts.h"
#include "kit/qt/TourTargets.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <limits>

namespace vorn {

namespace {
const QString kTitle = QStringLiteral("Show the ring");
}

DuziShowRingButton::DuziShowRingButton(std::function<void()> action, QWidget* parent)
    : KitWidget(parent), action_(std::move(action))
{
    setAccessibleName(kTitle);
    setToolTip("Put this ring on screen now");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    markTourTarget(this, {"showDuzi", std::numeric_limits<double>::infinity(), {0, 0}});
}

QSize DuziShowRingButton::sizeHint() const
{
    return pixels(QFontMetricsF(kitFont(this, shownAs(13), 500)).horizontalAdvance(kTitle) + 24, 30);
}

void DuziShowRingButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && action_) action_();
}

KitAccessibleFacts DuziShowRingButton::accessibleFacts() const
{
    return kitPressableFacts(QAccessible::Button, kTitle, isEnabled() && action_ != nullptr);
}

void DuziShowRingButton::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction()) keyActivate();
}

bool DuziShowRingButton::keyActivate()
{
    if (!action_) return false;
    action_();
    return true;
}

void DuziShowRingButton::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const int grey = dark ? 203 : 53;
    QColor ink(grey, grey, grey);
    if (hovering()) ink = dark ? QColor(246, 246, 246) : QColor(30, 30, 30);
    painter.setPen(ink);
    painter.setFont(kitFont(this, shownAs(13), 500));
    painter.drawText(QRectF(QPointF(0, 0), contentSize()), Qt::AlignCenter, kTitle);
}

} // namespace vorn
