#pragma once
// A column of a settings page: children stacked top to bottom at the full width with a fixed
// spacing (content units), each as tall as it wants to be at that width (cards and rows by their
// own measure, everything else by its size hint). The page column asks it for its height.

#include "kit/qt/KitWidget.h"

#include <functional>
#include <vector>

namespace vorn {

class DuziPageStack : public KitWidget {
public:
    using HeightFor = std::function<double(double width)>;

    explicit DuziPageStack(double spacing, QWidget* parent = nullptr);

    // Adds a child; without a measure, cards and rows measure themselves, others use their hint.
    void add(QWidget* child, HeightFor heightFor = {}, double leadingInset = 0);
    void addSpace(double height);
    double heightFor(double width) const;
    void fitHeight();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        QWidget* widget = nullptr;
        HeightFor heightFor;
        double inset = 0;
        double space = 0;
    };
    double measure(const Item& item, double width) const;
    double spacing_;
    std::vector<Item> items_;
};

} // namespace vorn
