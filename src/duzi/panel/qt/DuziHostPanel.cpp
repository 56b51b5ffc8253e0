#include "duzi/panel/qt/DuziHostPanel.h"

#include "duzi/panel/qt/DuziInterimRingView.h"
#include "toolkit/render/OverlayWindow.h"

#include <QEasingCurve>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include <cmath>

namespace vorn {

DuziHostPanel::DuziHostPanel(DuziPanelContent content, const DuziScreenSpace& space, bool translucent)
    : content_(std::move(content)), space_(space), translucent_(translucent)
{
    makeOverlayWindow(*this, translucent);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setFocusPolicy(Qt::NoFocus);
    setBuilder([this](double) { return DuziInterimRingView::build(content_); });
    if (!translucent_) setShapeMask(true, DuziInterimRingView::outline(content_));
}

DuziHostPanel::~DuziHostPanel()
{
    if (fade_) fade_->stop();
}

void DuziHostPanel::setFrame(const DuziRect& frame)
{
    frame_ = frame;
    const ScreenFrame down = space_.toYDown(frame);
    setGeometry(static_cast<int>(std::lround(down.x)), static_cast<int>(std::lround(down.y)),
                static_cast<int>(std::lround(down.width)), static_cast<int>(std::lround(down.height)));
}

void DuziHostPanel::layoutOnce()
{
    ensurePolished();
    warm(); // the renderer and the fonts the ring needs, before the first real frame
}

void DuziHostPanel::orderFront()
{
    setWindowOpacity(1.0);
    show();
    raise();
}

void DuziHostPanel::orderOut()
{
    if (fade_) fade_->stop();
    hide();
}

void DuziHostPanel::fadeOut(double seconds, const DuziCloseCurve& curve)
{
    QEasingCurve easing(QEasingCurve::BezierSpline);
    easing.addCubicBezierSegment(QPointF(curve.c1x, curve.c1y), QPointF(curve.c2x, curve.c2y), QPointF(1, 1));
    fade_ = std::make_unique<QPropertyAnimation>(this, "windowOpacity");
    fade_->setDuration(static_cast<int>(std::lround(seconds * 1000)));
    fade_->setStartValue(windowOpacity());
    fade_->setEndValue(0.0);
    fade_->setEasingCurve(easing);
    fade_->start();
}

void DuziHostPanel::setContent(DuziPanelContent content)
{
    content_ = std::move(content);
    if (!translucent_) setShapeMask(true, DuziInterimRingView::outline(content_));
    invalidate();
}

void DuziHostPanel::removeContent()
{
    content_ = {};
    invalidate();
}

void DuziHostPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // The click may close the ring and destroy this window: answer it from the loop, not from inside
    // this window's own event.
    QMetaObject::invokeMethod(qApp, [self = QPointer<DuziHostPanel>(this)] {
        if (self && self->onMouseDown_) self->onMouseDown_();
    }, Qt::QueuedConnection);
}

} // namespace vorn
