/*
 * Asks the user to confirm an action and blocks in a nested event loop until the box closes. Only
 * a click on Run, or Enter while it is the default button, gives true; every other way out gives
 * false.
 */
#include "actions/qt/DuziMessageBoxConfirmer.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vorn {

bool DuziMessageBoxConfirmer::confirm(const DuziConfirmationText& text)
{
    // A message box needs a QApplication; with a plainer application object, or none, the cast
    // gives null.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false; // no way to ask: no
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QString::fromStdString(text.title));
    box.setText(QString::fromStdString(text.title));
    box.setInformativeText(QString::fromStdString(text.message));
    // Keeps the title from being read as rich text, so angle brackets in it show as typed.
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QPushButton* run = box.addButton(QStringLiteral("Run"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(run);
    box.setEscapeButton(cancel);

    if (!text.detail.empty()) {
        // The whole command, in a box of its own so that a long one scrolls instead of being cut.
        auto* detail = new QPlainTextEdit(QString::fromStdString(text.detail), &box);
        detail->setReadOnly(true);
        detail->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        detail->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        detail->setMinimumSize(460, 120);
        if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
            grid->addWidget(detail, grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.activateWindow();
    box.exec();
    return box.clickedButton() == run;
}

} // namespace vorn
