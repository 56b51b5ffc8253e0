#pragma once
// The card in which the user picks a symbol: a header with the number of results, a search field, a
// scrolling grid of ten columns and Cancel. The grid draws only the tiles in view, so the several
// hundred symbols cost nothing until they are scrolled to; it fades at an edge with more beyond
// (8 at the top, 18 at the bottom) and shows the window's own scroll indicator while it moves. The sheet reports through its picker and
// never closes itself.

#include "settings/slots/DuziSymbolPicker.h"
#include "kit/qt/KitWidget.h"

#include <memory>

class QLineEdit;
class QScrollArea;

namespace vorn {

class DuziKitLabel;
class Scheduler;
class VDButton;

class DuziSymbolSheetView : public KitWidget {
public:
    static constexpr double sheetWidth = 520;
    static constexpr double sheetHeight = 540;

    // `scheduler` times the grid's scroll indicator; none: the grid scrolls without one.
    DuziSymbolSheetView(std::shared_ptr<DuziSymbolPicker> picker, Scheduler* scheduler = nullptr, QWidget* parent = nullptr);
    ~DuziSymbolSheetView() override;

    DuziSymbolPicker& picker() { return *picker_; }
    QLineEdit* searchField() const { return search_; }
    VDButton* cancelButton() const { return cancel_; }
    VDButton* clearButton() const { return clear_; }
    QString countText() const;
    // The tile of a result, in the grid's coordinates (for clicks in tests).
    QPoint tileCentre(std::size_t index) const;
    QWidget* grid() const;
    QScrollArea* scrollArea() const { return scroll_; }
    // The number of tiles the last paint drew.
    std::size_t tilesDrawn() const;

    QSize sizeHint() const override { return pixels(sheetWidth, sheetHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void queryChanged();

    std::shared_ptr<DuziSymbolPicker> picker_;
    DuziKitLabel* title_;
    DuziKitLabel* count_;
    QLineEdit* search_;
    VDButton* clear_;
    QScrollArea* scroll_;
    class Grid;
    // Read by the accessibility bridge, which may ask while the constructor still builds the sheet.
    Grid* grid_ = nullptr;
    VDButton* cancel_;
};

} // namespace vorn
