#pragma once
// The symbol sheet as it floats over the settings page: the card with the room around it for the
// shadow it casts (black at 0.5 in the dark scheme, 0.22 in the light, blur 30, 14 down). A click in
// that room is not the card's: it goes on to whatever lies under the sheet, as if the room were not there.

#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziSymbolSheetView;

class DuziSymbolSheetFrame : public KitWidget {
public:
    // Room on every side, so the card stays in the middle of where its host centres the frame.
    static constexpr double kShadowRoom = 30;

    explicit DuziSymbolSheetFrame(DuziSymbolSheetView* sheet, QWidget* parent = nullptr);

    DuziSymbolSheetView* sheet() const { return sheet_; }
    QRectF cardRect() const; // content units
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DuziSymbolSheetView* sheet_;
};

} // namespace vorn
