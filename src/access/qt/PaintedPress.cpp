#include "access/qt/PaintedPress.h"

#include "kit/ContentScale.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace vorn {

void pressPaintedPart(QWidget* view, const QRectF& part)
{
    if (!view || part.isEmpty() || !view->isVisible() || !view->isEnabled()) return;
    const QPointF at = part.center();
    const QPointF global = view->mapToGlobal(at);
    QPointer<QWidget> alive(view);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    if (!alive) return; // a press can close what it lands on
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &release);
}

QRectF contentInPixels(const QRectF& content)
{
    return {toPixels(content.x()), toPixels(content.y()), toPixels(content.width()), toPixels(content.height())};
}

} // namespace vorn
