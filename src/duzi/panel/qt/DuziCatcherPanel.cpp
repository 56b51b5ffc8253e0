#include "duzi/panel/qt/DuziCatcherPanel.h"

#include "toolkit/render/OverlayWindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace vorn {

DuziCatcherPanel::DuziCatcherPanel(const DuziRect& displayFrame, const DuziScreenSpace& space, std::function<void()> onClick)
    : onClick_(std::move(onClick))
{
    makeOverlayWindow(*this, true);
    // Out of the window manager's hands: one that frames the window and focuses on a click can keep the
    // press for itself, so the person's first click would never arrive.
    setWindowFlag(Qt::BypassWindowManagerHint, true);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setFocusPolicy(Qt::NoFocus);
    place(displayFrame, space);
}

void DuziCatcherPanel::place(const DuziRect& displayFrame, const DuziScreenSpace& space)
{
    const ScreenFrame down = space.toYDown(displayFrame);
    const QRect area(static_cast<int>(std::lround(down.x)), static_cast<int>(std::lround(down.y)),
                     static_cast<int>(std::lround(down.width)), static_cast<int>(std::lround(down.height)));
    if (geometry() != area) setGeometry(area);
}

void DuziCatcherPanel::prepareBuffer()
{
    winId(); // the native window and its backing store
    QBackingStore* store = backingStore();
    if (!store) return;
    const QRect area(QPoint(0, 0), size());
    store->resize(area.size());
    store->beginPaint(QRegion(area));
    if (QPaintDevice* device = store->paintDevice()) {
        QPainter painter(device);
        fill(painter, area);
    }
    store->endPaint();
}

void DuziCatcherPanel::fill(QPainter& painter, const QRect& area) const
{
    // The area is clear when it is painted (a see-through window's buffer is cleared first), so the
    // colour is written as it is: the same pixels as laid over clear, but a plain fill of memory where
    // blending it would pass every pixel of the display through Qt's blending, in pieces handed to its
    // thread pool, while the ring waits for its first frame.
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(area, QColor::fromRgbF(0, 0, 0, 0.004f));
    painter.restore();
}

void DuziCatcherPanel::orderBelow(DuziPanelWindow* panel)
{
    show();
    if (auto* window = dynamic_cast<QWidget*>(panel)) stackUnder(window), window->raise();
}

void DuziCatcherPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    fill(painter, event->rect());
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
