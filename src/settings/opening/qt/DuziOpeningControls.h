#pragma once
// The trailing controls of an opening row, left to right with 8 points between them; the row asks
// them for their size.

#include "kit/qt/KitWidget.h"

#include <QString>

#include <functional>

namespace vorn {

class VDButton;

class DuziOpeningControls : public KitWidget {
public:
    explicit DuziOpeningControls(QWidget* parent = nullptr);
    void add(QWidget* control);
    QSize sizeHint() const override;

    // The round clear button: a cross, its help text and its action. Actions run once the click is
    // handled, and only while `owner` (the card that rebuilds the row) lives.
    static VDButton* clearButton(const QString& help, const QString& accessibleName, QObject* owner,
                                 std::function<void()> action);
    // A record button whose width never changes with its label.
    static VDButton* recordButton(const QString& text, QObject* owner, std::function<void()> action);
};

// Runs `work` once the event being handled is done, while `owner` lives: controls that rebuild the
// row they sit in must not be deleted inside their own handler.
void afterThisEvent(QObject* owner, std::function<void()> work);

} // namespace vorn
