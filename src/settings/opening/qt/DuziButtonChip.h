#pragma once
// One chip of the buttons in use: a warning triangle for a button claimed twice, the input's name and
// a small clear button, on the field surface in a capsule; its help text says who holds the input.

#include "settings/opening/DuziButtonsInUseChips.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class DuziButtonChip : public KitWidget {
public:
    static constexpr double height = 26;

    DuziButtonChip(DuziButtonsInUseChips::Chip chip, std::function<void()> clear, QWidget* parent = nullptr);
    const DuziButtonsInUseChips::Chip& chip() const { return chip_; }
    QWidget* clearButton() const { return clear_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QFont titleFont() const;
    double titleWidth() const;

    DuziButtonsInUseChips::Chip chip_;
    QWidget* clear_;
};

} // namespace vorn
