#pragma once
// Small holders for the controls of the slot editor's rows: a strip of controls side by side at
// their own sizes, centred up and down, and a control held at a fixed width.

#include "kit/qt/KitWidget.h"

#include <initializer_list>
#include <vector>

namespace vorn {

class DuziSlotControlStrip : public KitWidget {
public:
    DuziSlotControlStrip(std::initializer_list<QWidget*> controls, double spacing, QWidget* parent = nullptr);
    void addControl(QWidget* control);
    QSize sizeHint() const override;
    void place();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QWidget*> controls_;
    double spacing_;
};

class DuziSlotFixedWidth : public KitWidget {
public:
    DuziSlotFixedWidth(QWidget* control, double width, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* control_;
    double width_;
};

} // namespace vorn
