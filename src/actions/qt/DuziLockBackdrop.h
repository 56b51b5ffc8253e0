#pragma once
// The window that dims one screen while the keyboard is locked. It takes the clicks that miss the
// card so they reach nothing below. Without a compositing manager it is an opaque dark window.

#include <QWidget>

namespace vorn {

class DuziLockBackdrop final : public QWidget {
public:
    DuziLockBackdrop(const QRect& screenFrame, bool translucent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool translucent_;
};

} // namespace vorn
