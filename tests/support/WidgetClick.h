#pragma once
// A left click delivered straight to a widget, at a point of its own (its centre unless given).

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace vorn::test {

inline void click(QWidget* widget, QPointF at = {-1, -1})
{
    if (at.x() < 0) at = widget->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace vorn::test
