#pragma once
// The settings window's one-line text field: the text centred across and up and down in a capsule on
// the design system's field surface, with its own focus outline in place of the system's. Every edit
// is written through the binding at once; a value the binding gets from elsewhere shows only while
// the field is not being edited (a caller that stores a shortened text does not move the caret under
// the user's hands), and at the latest when editing ends. Return submits when there is a submit
// action and is consumed; without one the key goes on to the window, as Escape and Tab always do.
// With autofocus the field takes the keyboard 0.12 s after it is first shown and selects its text.

#include "kit/ControlModels.h"
#include "kit/qt/KitWidget.h"
#include "toolkit/animation/Animated.h"

#include <functional>
#include <string>

class QLineEdit;

namespace vorn {

class DuziEditField : public KitWidget {
public:
    struct Options {
        QString placeholder;
        double fontSize = 13; // shown size in points
        int weight = 500;     // CSS weight: 500 medium, 600 semibold; any other shows as regular
        double height = 34;   // content units
        bool autofocus = false;
    };

    static constexpr int kAutofocusDelayMs = 120;

    DuziEditField(Binding<std::string> text, Options options, QWidget* parent = nullptr);

    void setOnSubmit(std::function<void()> onSubmit) { onSubmit_ = std::move(onSubmit); }
    // Called once editing ends (the focus left the field), after the text was last written.
    void setOnEditingEnded(std::function<void()> onEnded) { onEditingEnded_ = std::move(onEnded); }
    // Reads the binding again (after the value changed elsewhere); ignored while being edited.
    void refresh();
    QLineEdit* lineEdit() const { return edit_; }
    // Whether the field is being edited: follows the keyboard focus one event-loop turn later.
    bool focused() const { return focused_; }
    // The focus outline's strength, 0…1, eased over the hover curve.
    double focusAmount() const;
    // The CSS weight the text is drawn with.
    int shownWeight() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLook();
    void setFocusedLater(bool focused);

    Binding<std::string> text_;
    Options options_;
    QLineEdit* edit_;
    std::function<void()> onSubmit_;
    std::function<void()> onEditingEnded_;
    bool writing_ = false;
    bool refreshing_ = false;
    bool focused_ = false;
    bool autofocusDone_ = false;
    Animated<double> focusAmount_{0.0};
};

} // namespace vorn
