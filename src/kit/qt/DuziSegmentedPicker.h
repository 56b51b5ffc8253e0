#pragma once
// Choices among a few named options: capsule segments in a well, the selected one a solid pill. A
// selection that is not among the options selects no segment. The picker writes through its binding.
// A choice slides the pill to its segment over 0.08 s; the hover capsule eases over 0.18 s.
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
    void choose(int option);
    // The segment shown selected, or -1.
    int selectedSegment() const;
    // Where the pill is drawn now (content units); none without a selected segment.
    std::optional<QRectF> pillRect() const;
    // The middle of a segment in widget pixels (for clicks from outside, as tests make them).
    QPoint segmentCentre(int option) const;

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
    std::vector<QRectF> segments() const;
    double segmentHeight() const { return slim_ ? 22 : 32.4; }
    void lightHovered();

    Binding<int> selection_;
    QStringList titles_;
    bool slim_ = false;
    bool compact_ = false;
    int hovered_ = -1;
    // The pill's left edge and width as they slide; -1 until a choice has moved them.
    Animated<double> pillX_{-1.0};
    Animated<double> pillWidth_{-1.0};
    std::vector<Animated<double>> hoverLight_;
};

} // namespace vorn
