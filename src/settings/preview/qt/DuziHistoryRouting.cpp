#include "settings/preview/qt/DuziHistoryRouting.h"

#include "settings/preview/DuziEditHistory.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vorn {

bool historyTextFieldFocused()
{
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
}

bool routeHistoryKey(bool redo, DuziEditHistory& history)
{
    const bool text = historyTextFieldFocused();
    const std::size_t depth = redo ? history.redoDepth().value() : history.undoDepth().value();
    switch (DuziHistoryKeys::route(depth, text)) {
    case DuziHistoryKeys::Route::text: {
        QWidget* focus = QApplication::focusWidget();
        if (auto* line = qobject_cast<QLineEdit*>(focus)) redo ? line->redo() : line->undo();
        else if (auto* edit = qobject_cast<QTextEdit*>(focus)) redo ? edit->redo() : edit->undo();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) redo ? plain->redo() : plain->undo();
        return true;
    }
    case DuziHistoryKeys::Route::history:
        redo ? history.redo() : history.undo();
        return true;
    case DuziHistoryKeys::Route::nothing: return false;
    }
    return false;
}

} // namespace vorn
