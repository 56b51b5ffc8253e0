#include "duzi/panel/qt/DuziCatcherPanel.h"

#include "toolkit/render/OverlayWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace vorn {

DuziCatcherPanel::DuziCatcherPanel(const DuziRect& displayFrame, const DuziScreenSpace& space, std::function<void()> onClick)
    : onClick_(std::move(onClick))
{
    makeOverlayWindow(*this, true);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setFocusPolicy(Qt::NoFocus);
    const ScreenFrame down = space.toYDown(displayFrame);
    setGeometry(static_cast<int>(std::lround(down.x)), static_cast<int>(std::lround(down.y)),
                static_cast<int>(std::lround(down.width)), static_cast<int>(std::lround(down.height)));
}

void DuziCatcherPanel::orderBelow(DuziPanelWindow* panel)
{
    show();
    if (auto* window = dynamic_cast<QWidget*>(panel)) stackUnder(window), window->raise();
}

void DuziCatcherPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor::fromRgbF(0, 0, 0, 0.004f));
}

void DuziCatcherPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // The click closes the ring, which destroys this window: answer it from the loop.
    QMetaObject::invokeMethod(qApp, [self = QPointer<DuziCatcherPanel>(this)] {
        if (self && self->onClick_) self->onClick_();
    }, Qt::QueuedConnection);
}

} // namespace vorn
