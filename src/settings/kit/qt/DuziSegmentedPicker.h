#pragma once
// Choices among a few named options: capsule segments in a well, the selected one a solid pill. A
// selection that is not among the options selects no segment. The picker writes through its binding.

#include "settings/kit/ControlModels.h"
#include "settings/kit/qt/KitWidget.h"

#include <QStringList>

namespace vorn {

class DuziSegmentedPicker : public KitWidget {
public:
    DuziSegmentedPicker(Binding<int> selection, QStringList titles, QWidget* parent = nullptr);

    void setSlim(bool slim);
    void setCompact(bool compact);
    void choose(int option);
    // The segment shown selected, or -1.
    int selectedSegment() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hoverChanged() override;

private:
    std::vector<QRectF> segments() const;
    double segmentHeight() const { return slim_ ? 22 : 32.4; }

    Binding<int> selection_;
    QStringList titles_;
    bool slim_ = false;
    bool compact_ = false;
    int hovered_ = -1;
};

} // namespace vorn
