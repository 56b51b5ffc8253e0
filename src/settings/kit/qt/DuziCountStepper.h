#pragma once
// A whole-number counter: a pill with a minus button, the value and a plus button. Steps go through
// the binding, pulled into the range; at a bound the button still clicks and leaves the value. A
// locked stepper is dimmed and takes no clicks.

#include "settings/kit/ControlModels.h"
#include "settings/kit/qt/KitWidget.h"

#include <optional>

namespace vorn {

class DuziCountStepper : public KitWidget {
public:
    DuziCountStepper(Binding<int> value, int lower, int upper, QWidget* parent = nullptr);

    void setLocked(bool locked);
    void setCompact(bool compact);
    void setValueText(std::optional<QString> text);
    void step(int delta);

    QString shownText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double buttonSize() const { return compact_ ? 18 : 24; }
    double padding() const { return compact_ ? 2 : 3; }
    double readingWidth() const;

    Binding<int> value_;
    StepperRules rules_;
    bool compact_ = false;
    std::optional<QString> valueText_;
};

} // namespace vorn
