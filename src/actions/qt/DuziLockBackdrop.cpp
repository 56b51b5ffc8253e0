/*
 * Covers one screen with a dimming window that refuses focus and swallows clicks and wheel turns.
 */
#include "actions/qt/DuziLockBackdrop.h"

#include "toolkit/render/OverlayWindow.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn {

DuziLockBackdrop::DuziLockBackdrop(const QRect& screenFrame, bool translucent) : translucent_(translucent)
{
    makeOverlayWindow(*this, translucent);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Keyboard locked backdrop"));
    setGeometry(screenFrame);
}

void DuziLockBackdrop::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode replaces the pixels, alpha included. With normal blending, painting 0.58 twice
    // over the same pixels would darken them to 1 - 0.42 × 0.42 = 0.82.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Black at 0.58 over the desktop; as an opaque window, the same black over a mid-grey desktop.
    painter.fillRect(rect(), translucent_ ? QColor::fromRgbF(0, 0, 0, 0.58) : QColor(26, 26, 28));
}

void DuziLockBackdrop::mousePressEvent(QMouseEvent* event)
{
    // QWidget's own handler would ignore the press. Double-clicks end here too, since their
    // default handler calls this one.
    event->accept();
}

void DuziLockBackdrop::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void DuziLockBackdrop::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

} // namespace vorn
