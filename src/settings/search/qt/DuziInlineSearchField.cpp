#include "settings/search/qt/DuziInlineSearchField.h"

#include <QKeyEvent>

namespace vorn {

DuziInlineSearchField::DuziInlineSearchField(double fontPixels, Actions actions, QWidget* parent)
    : QLineEdit(parent), actions_(std::move(actions))
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QFont font = this->font();
    font.setPixelSize(static_cast<int>(fontPixels + 0.5));
    setFont(font);
    setStyleSheet("QLineEdit { background: transparent; border: none; }");
    setAccessibleName("Search settings");
}

void DuziInlineSearchField::keyPressEvent(QKeyEvent* event)
{
    const auto run = [&](const std::function<void()>& action) {
        if (action) action();
        event->accept();
    };
    switch (event->key()) {
    case Qt::Key_Down: return run(actions_.moveDown);
    case Qt::Key_Up: return run(actions_.moveUp);
    case Qt::Key_Return:
    case Qt::Key_Enter: return run(actions_.submit);
    case Qt::Key_Escape: return run(actions_.escape);
    default: QLineEdit::keyPressEvent(event);
    }
}

void DuziInlineSearchField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (actions_.focusChanged) actions_.focusChanged(true);
}

void DuziInlineSearchField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (actions_.focusChanged) actions_.focusChanged(false);
}

} // namespace vorn
