#pragma once
// The search panel's text field: a frameless line edit whose Down, Up, Return (and Enter) and Escape
// keys run the panel's actions instead of editing; every other key edits as in any field.

#include <QLineEdit>

#include <functional>

namespace vorn {

class DuziInlineSearchField : public QLineEdit {
public:
    struct Actions {
        std::function<void()> moveDown;
        std::function<void()> moveUp;
        std::function<void()> submit;
        std::function<void()> escape;
        std::function<void(bool)> focusChanged;
    };

    DuziInlineSearchField(double fontPixels, Actions actions, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Actions actions_;
};

} // namespace vorn
