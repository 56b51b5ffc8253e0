#pragma once
// The settings search panel: the field on top, the matching settings (or five suggestions) below it
// with their page and section, and the key hints at the bottom. Arrow keys move the highlight and
// keep it in view, the pointer highlights without scrolling, Return or a click opens the setting.
// It draws no background of its own; the overlay puts it on floating glass. The list shows the kit's
// scroll indicator; bringing the highlight into view and the highlight's move both ease over 0.12 s.
// While there is a query, the clear button beside the field is the Tab stop after it: a button
// "Clear" that empties the query and gives the keyboard back to the field.

#include "kit/qt/KitWidget.h"
#include "settings/search/DuziSearchPanelState.h"
#include "toolkit/animation/Animated.h"

#include <string>
#include <vector>

namespace vorn {

class DuziInlineSearchField;
class Scheduler;
class VornScrollIndicatorView;

class DuziSidebarSearchField : public KitWidget {
public:
    static constexpr double kSearchRowHeight = 56;
    static constexpr double kFooterHeight = 38;
    static constexpr double kListMaxHeight = 316;
    static constexpr double kRowHeight = 56;
    static constexpr double kHeadingHeight = 25;
    static constexpr double kNoMatchHeight = 60;

    static constexpr double kFieldFontSize = 17; // content units
    static constexpr double kMotionSeconds = 0.12;

    // `scheduler` times the scroll indicator's hiding and must outlive the panel.
    DuziSidebarSearchField(DuziSearchPanelState::Outward outward, Scheduler& scheduler, QWidget* parent = nullptr);
    ~DuziSidebarSearchField() override;

    DuziSearchPanelState& state() { return state_; }
    DuziInlineSearchField* field() const { return field_; }
    QWidget* clearButton() const { return clear_; }
    // Takes the keyboard focus ("duzi.focusSearch").
    void focusField();
    // The panel's height for its content, in content units.
    double contentHeight() const;
    // The list's rows in content units (relative to the panel), for tests.
    QRectF rowRect(int index) const;
    // How far the list is scrolled as drawn now, and where it is heading.
    double listScroll() const;
    double listScrollTarget() const { return scrollTarget_; }
    // How strongly a row's highlight shows now, 0…1.
    double highlightOf(int row) const;
    VornScrollIndicatorView* scrollIndicator() const { return indicator_; }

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
    void scrollTo(double offset, bool animated);
    void syncHighlight();
    void reportScroll();
    // Tells assistive technology that the rows changed or the highlight moved.
    void reportToAssistiveTechnology();
    void clearQuery();

    DuziSearchPanelState state_;
    DuziInlineSearchField* field_;
    QWidget* clear_;
    double scrollTarget_ = 0;
    Animated<double> scroll_{0.0};
    int litRow_ = -1;
    std::vector<Animated<double>> light_; // per shown row
    VornScrollIndicatorView* indicator_;
    // What assistive technology was last told of.
    std::string toldQuery_;
    std::size_t toldCount_ = 0;
    int toldSelection_ = -1;
};

} // namespace vorn
