#pragma once
// A help sheet's card: the settings card's glass panel holding rows of any kind (note rows, check
// rows), stacked at their height for the card's width, with a hairline between rows.

#include "kit/qt/KitWidget.h"

#include <vector>

namespace vorn {

class DuziSheetCard : public KitWidget {
public:
    explicit DuziSheetCard(QWidget* parent = nullptr);

    // Rows are separated by a hairline unless `divided` is false.
    void addRow(QWidget* row, bool divided = true);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int padX = 18, padY = 6;
    struct Item {
        QWidget* row;
        bool dividerAbove;
    };
    std::vector<Item> rows_;
};

} // namespace vorn
