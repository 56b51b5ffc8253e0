#pragma once
// A column that stacks the slot editor's rows, dividers and sections at the height each needs for
// the column's width (rows wrap their captions), with padding above and below where asked.

#include "kit/qt/KitWidget.h"

#include <vector>

namespace vorn {

class DuziSlotColumn : public KitWidget {
public:
    explicit DuziSlotColumn(QWidget* parent = nullptr);

    // Adds a child (made a child of the column) with padding in content units.
    void add(QWidget* widget, double above = 0, double below = 0);
    void addDivider();
    // Deletes every child added so far.
    void clear();
    // Takes one child out and deletes it.
    void remove(QWidget* widget);
    bool isEmpty() const { return items_.empty(); }

    // The column's height for a width, content units.
    double heightFor(double width) const;
    // Places the children again (after one of them changed its size).
    void place();

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        QWidget* widget;
        double above;
        double below;
    };
    static double heightOf(const QWidget* widget, double width);

    std::vector<Item> items_;
};

} // namespace vorn
