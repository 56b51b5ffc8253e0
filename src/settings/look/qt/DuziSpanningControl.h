#pragma once
// A row's control that takes the whole row under its title: the row finds it too wide to stand beside
// the title and puts it beneath, at the row's full width. The control inside keeps its own size, in the
// middle of that width or at its leading edge, or takes the whole width, with some room left under it.

#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziSpanningControl : public KitWidget {
public:
    enum class Fit { leading, centred, whole };

    // `below`: content units left empty under the control.
    DuziSpanningControl(QWidget* control, Fit fit, double below = 0, QWidget* parent = nullptr);

    QWidget* control() const { return control_; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* control_;
    Fit fit_;
    double below_;
};

} // namespace vorn
