#pragma once
// A settings card that stacks support rows (and settings rows) with dividers between them: the
// card surface of radius 24 with the density's paddings, each support row 8 above and below.

#include "kit/qt/KitWidget.h"

#include <vector>

namespace vorn {

class DuziSupportCard : public KitWidget {
public:
    explicit DuziSupportCard(QWidget* parent = nullptr);

    // A DuziSupportRow or a DuziRow.
    void add(QWidget* row);
    double heightFor(double width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double rowHeight(const QWidget* row, double width) const;
    std::vector<QWidget*> rows_;
};

} // namespace vorn
