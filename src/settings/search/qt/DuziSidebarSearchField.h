#pragma once
// The settings search panel: the field on top, the matching settings (or five suggestions) below it
// with their page and section, and the key hints at the bottom. Arrow keys move the highlight and
// keep it in view, the pointer highlights without scrolling, Return or a click opens the setting.
// It draws no background of its own; the overlay puts it on floating glass.

#include "kit/qt/KitWidget.h"
#include "settings/search/DuziSearchPanelState.h"

namespace vorn {

class DuziInlineSearchField;

class DuziSidebarSearchField : public KitWidget {
public:
    static constexpr double kSearchRowHeight = 56;
    static constexpr double kFooterHeight = 38;
    static constexpr double kListMaxHeight = 316;
    static constexpr double kRowHeight = 56;
    static constexpr double kHeadingHeight = 25;
    static constexpr double kNoMatchHeight = 60;

    DuziSidebarSearchField(DuziSearchPanelState::Outward outward, QWidget* parent = nullptr);

    DuziSearchPanelState& state() { return state_; }
    DuziInlineSearchField* field() const { return field_; }
    // Takes the keyboard focus ("duzi.focusSearch").
    void focusField();
    // The panel's height for its content, in content units.
    double contentHeight() const;
    // The list's rows in content units (relative to the panel), for tests.
    QRectF rowRect(int index) const;
    double listScroll() const { return scroll_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double listTop() const { return kSearchRowHeight + 0.5; }
    double listContentHeight() const;
    double listHeight() const;
    int rowAt(QPointF contentPoint) const;
    void stateChanged(bool keepSelectionVisible);
    QRectF clearButtonRect() const;

    DuziSearchPanelState state_;
    DuziInlineSearchField* field_;
    double scroll_ = 0;
};

} // namespace vorn
