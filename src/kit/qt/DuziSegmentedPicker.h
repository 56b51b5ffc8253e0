#pragma once
// Choices among a few named options: capsule segments in a well, the selected one a solid pill. A
// selection that is not among the options selects no segment. The picker writes through its binding.
// A choice slides the pill to its segment over 0.08 s; the hover capsule eases over 0.18 s.
// A filling picker stretches to the width its layout offers and its segments share it equally; a
// title too long for its share shrinks to 0.85 of its size before it is cut with an ellipsis.
// To the keyboard and assistive technology the segments are radio buttons: the arrows choose the
// neighbouring segment, and each segment can be chosen through the accessibility bus.

#include "kit/ControlModels.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace vorn {

class DuziSegmentedPicker : public KitWidget, public KitAccessibleSource {
public:
    DuziSegmentedPicker(Binding<int> selection, QStringList titles, QWidget* parent = nullptr);

    void setSlim(bool slim);
    void setCompact(bool compact);
    void setFills(bool fills);
    bool fills() const { return fills_; }
    void choose(int option);
    // The segment shown selected, or -1.
    int selectedSegment() const;
    // Where the pill is drawn now (content units); none without a selected segment.
    std::optional<QRectF> pillRect() const;
    // The middle of a segment in widget pixels (for clicks from outside, as tests make them).
    QPoint segmentCentre(int option) const;
    // The segments' frames (content units), in the options' order.
    std::vector<QRectF> segments() const;
    // A segment's title as drawn: the text (cut when it does not fit) and its font size (content units).
    struct FittedTitle {
        QString text;
        double size = 0;
    };
    FittedTitle fittedTitle(int option) const;

    QSize sizeHint() const override;
    const QStringList& titles() const { return titles_; }

    KitAccessibleFacts accessibleFacts() const override;
    int accessibleItemCount() const override { return static_cast<int>(titles_.size()); }
    KitAccessibleFacts accessibleItem(int index) const override;
    void accessibleItemAction(int index, const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hoverChanged() override;
    bool keyMove(int dx, int dy) override;
    std::optional<FocusRing> focusRing() const override;

private:
    // Each segment as wide as its title and padding.
    std::vector<QRectF> naturalSegments() const;
    double segmentHeight() const { return slim_ ? 22 : 32.4; }
    double titlePadding() const { return fills_ ? 8 : compact_ ? 9 : 13; }
    void fitSize();
    void lightHovered();

    Binding<int> selection_;
    QStringList titles_;
    bool slim_ = false;
    bool compact_ = false;
    bool fills_ = false;
    int hovered_ = -1;
    // The pill's left edge and width as they slide; -1 until a choice has moved them.
    Animated<double> pillX_{-1.0};
    Animated<double> pillWidth_{-1.0};
    std::vector<Animated<double>> hoverLight_;
};

} // namespace vorn
