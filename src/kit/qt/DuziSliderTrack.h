#pragma once
// The slider's thin track: a rail, a fill to the value and a 14-point thumb. Dragging (or a click)
// writes the value at the pointer, pinned to the range; the thumb grows while dragging. The slider
// control puts a readout and an optional "Default" button beside it.
//
// To assistive technology the track is one adjustable slider: its value reads as the bubble text
// (the owner's format, else the whole percentage of the filled share), and increase and decrease
// move it by a twentieth of the range, stopping at the bounds.

#include "kit/ControlModels.h"
#include "kit/qt/KitWidget.h"

#include <functional>
#include <string>

namespace vorn {

class VDButton;

class DuziSliderTrack : public KitWidget {
public:
    DuziSliderTrack(Binding<double> value, double lower, double upper, QWidget* parent = nullptr);

    bool dragging() const { return dragging_; }
    QSize sizeHint() const override { return pixels(84, 22); }

    // The text of the value for assistive technology; none: the whole percentage of the fill.
    void setBubbleFormat(std::function<std::string(double)> format) { bubbleFormat_ = std::move(format); }
    QString bubbleText() const;
    // One accessibility step: +1 increases, −1 decreases, 0 leaves the value.
    void step(int direction);
    double value() const { return value_.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool keyMove(int dx, int dy) override;
    std::optional<FocusRing> focusRing() const override;

private:
    void setFromPointer(double x);

    Binding<double> value_;
    double lower_;
    double upper_;
    bool dragging_ = false;
    std::function<std::string(double)> bubbleFormat_;
    Animated<double> thumbScale_{1.0}; // 1.08 while dragged, eased over 0.12 s
    void setDragging(bool dragging);
};

// The control of a slider row: track (84 wide, 120 in the wide density), readout and Default button.
class DuziSliderControl : public KitWidget {
public:
    DuziSliderControl(Binding<double> value, double lower, double upper, bool readsAsMultiple,
                      std::optional<double> defaultValue, bool reservesDefaultSpace, QWidget* parent = nullptr);

    QString readout() const;
    VDButton* defaultButton() const { return default_; }
    DuziSliderTrack* track() const { return track_; }
    void refresh();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double trackWidth() const;

    Binding<double> value_;
    double lower_;
    double upper_;
    bool multiple_;
    std::optional<double> default_value_;
    DuziSliderTrack* track_;
    VDButton* default_ = nullptr;
};

} // namespace vorn
