#pragma once
// The floating search over the settings window: a dimming scrim over everything (one click on it
// closes the search) and the search panel on floating glass, at most 540 wide, 14 from the sides and
// 58 from the top. A new overlay (and so a new panel) is made every time the search opens.

#include "settings/kit/qt/KitWidget.h"
#include "settings/search/DuziSearchPanelState.h"

namespace vorn {

class DuziSidebarSearchField;

class DuziSearchOverlay : public KitWidget {
public:
    DuziSearchOverlay(DuziSearchPanelState::Outward outward, QWidget* parent);

    DuziSidebarSearchField* panel() const { return panel_; }
    // The glass card around the panel, in content units.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    std::function<void()> dismiss_;
    DuziSidebarSearchField* panel_;
};

} // namespace vorn
