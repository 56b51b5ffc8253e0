#pragma once
// A single-line text field of the settings window: a frameless line edit on the design system's field
// surface. It shows its placeholder while empty and writes every edit through its binding; with
// autofocus it takes the keyboard focus when shown. Return submits when there is a submit action and
// is consumed; without one the key goes on to the window.

#include "settings/kit/ControlModels.h"
#include "settings/kit/qt/KitWidget.h"

#include <functional>
#include <string>

class QLineEdit;

namespace vorn {

class DuziEditField : public KitWidget {
public:
    struct Options {
        QString placeholder;
        double fontSize = 13; // shown size in points
        int weight = 500;     // CSS weight
        double height = 34;   // content units
        bool autofocus = false;
    };

    DuziEditField(Binding<std::string> text, Options options, QWidget* parent = nullptr);

    void setOnSubmit(std::function<void()> onSubmit) { onSubmit_ = std::move(onSubmit); }
    // Reads the binding again (after the value changed elsewhere).
    void refresh();
    QLineEdit* lineEdit() const { return edit_; }
    bool focused() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLook();

    Binding<std::string> text_;
    Options options_;
    QLineEdit* edit_;
    std::function<void()> onSubmit_;
    bool writing_ = false;
    bool refreshing_ = false;
};

} // namespace vorn
