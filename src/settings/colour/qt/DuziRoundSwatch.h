#pragma once
// The round swatch of the light colour control and the tint picker: a 22-point disc of the colour with
// a ring round it at a distance (full while its popover is open), lit under the pointer.

#include "base/Rgba.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class DuziRoundSwatch : public KitWidget {
public:
    explicit DuziRoundSwatch(std::function<void()> onClick, QWidget* parent = nullptr);
    void setColour(const Rgba& colour);
    void setOpen(bool open);
    Rgba colour() const { return colour_; }
    QSize sizeHint() const override { return pixels(22 + 14, 22 + 14); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
    Rgba colour_;
    bool open_ = false;
};

// A row of small preset discs (14 across, 4.5 apart); each names itself for assistive technology.
class DuziPresetDots : public KitWidget {
public:
    struct Dot {
        Rgba colour;
        QString label;
        std::function<void()> choose;
    };
    explicit DuziPresetDots(std::vector<Dot> dots, QWidget* parent = nullptr);
    void setDots(std::vector<Dot> dots);
    const std::vector<Dot>& dots() const { return dots_; }
    // The dot under a point (content units), or -1.
    int dotAt(QPointF point) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::vector<Dot> dots_;
};

} // namespace vorn
