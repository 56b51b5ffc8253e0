#include "program/DuziInputOnlyCatcher.h"

#include <QApplication>
#include <QWidget>

namespace vorn {

DuziInputOnlyCatcher::DuziInputOnlyCatcher(X11Connection& connection, int x, int y, int width, int height,
                                           std::function<void()> onClick)
    : onClick_(std::make_shared<std::function<void()>>(std::move(onClick)))
{
    // The press arrives while the connection dispatches its events; the click closes the ring and
    // destroys this catcher, so it is answered from the loop afterwards.
    std::weak_ptr<std::function<void()>> weak = onClick_;
    catcher_ = std::make_unique<X11InputCatcher>(connection, x, y, width, height, [weak] {
        QMetaObject::invokeMethod(qApp, [weak] {
            if (auto click = weak.lock(); click && *click) (*click)();
        }, Qt::QueuedConnection);
    });
}

DuziInputOnlyCatcher::~DuziInputOnlyCatcher() = default;

void DuziInputOnlyCatcher::orderBelow(DuziPanelWindow* panel)
{
    auto* window = dynamic_cast<QWidget*>(panel);
    // The panel's area takes no clicks here, so they reach the panel however the window manager stacks it.
    X11InputCatcher::Hole hole;
    if (window) {
        const QRect area = window->geometry();
        const double ratio = window->devicePixelRatioF();
        hole = {qRound(area.x() * ratio), qRound(area.y() * ratio), qRound(area.width() * ratio), qRound(area.height() * ratio)};
    }
    const bool below = catcher_->showBelow(window ? window->winId() : 0, window ? &hole : nullptr);
    // A window manager that reparented the panel keeps it out of reach: raise the panel over us.
    if (window && !below) window->raise();
}

} // namespace vorn
