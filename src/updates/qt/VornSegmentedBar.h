#pragma once
// The download bar: a thin track with a glowing fill for a known fraction (it slides to a new width
// in 0.5 s), or a band running along it while the fraction is unknown. It repaints at most 30 times a
// second while shown, and holds still under reduced motion. 6 points high; not an accessibility
// element (the row shows the percentage as text).

#include "kit/qt/KitWidget.h"

#include <optional>

class QTimer;

namespace vorn {

class VornSegmentedBar : public KitWidget {
public:
    static constexpr double kHeight = 6;
    static constexpr int kFramesPerSecond = 30;

    explicit VornSegmentedBar(QWidget* parent = nullptr);

    void setValue(std::optional<double> value);
    std::optional<double> value() const { return value_; }
    void setReduceMotion(bool reduce);
    bool ticking() const;
    // The fill's width now (content units), on its way to the fraction's width.
    double fillWidth() const;
    void paintFrame(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();
    void paintFill(QPainter& painter, double x, double width, double pulse, double run) const;

    std::optional<double> value_;
    bool reduceMotion_ = false;
    Animated<double> fill_{0.0};
    bool placed_ = false;
    QTimer* frames_;
};

} // namespace vorn
