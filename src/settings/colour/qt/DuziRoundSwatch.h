#pragma once
// The round swatch of the light colour control and the tint picker: a 22-point disc of the colour with
// a ring round it at a distance (full while its popover is open), lit under the pointer. It is a button
// whose value is the colour's code and which says whether its popover is open; Space or Return opens it.

#include "base/Rgba.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class DuziRoundSwatch : public KitWidget, public KitAccessibleSource {
public:
    explicit DuziRoundSwatch(std::function<void()> onClick, QWidget* parent = nullptr);
    void setColour(const Rgba& colour);
    void setOpen(bool open);
    Rgba colour() const { return colour_; }
    QSize sizeHint() const override { return pixels(22 + 14, 22 + 14); }

    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool keyActivate() override;
    std::optional<FocusRing> focusRing() const override;

private:
    std::function<void()> onClick_;
    Rgba colour_;
    bool open_ = false;
};

// A row of small preset discs (14 across, 4.5 apart); each is a button of its own to assistive
// technology, named as its tooltip. One Tab stop: Left and Right move between the discs, Space or
// Return chooses the one the keyboard is on.
class DuziPresetDots : public KitWidget, public KitAccessibleSource {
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
    // The disc the keyboard is on.
    int keyboardDot() const { return keyboardDot_; }

    KitAccessibleFacts accessibleFacts() const override;
    int accessibleItemCount() const override { return static_cast<int>(dots_.size()); }
    KitAccessibleFacts accessibleItem(int index) const override;
    void accessibleItemAction(int index, const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool keyActivate() override;
    bool keyMove(int dx, int dy) override;
    std::optional<FocusRing> focusRing() const override;

private:
    void choose(int index);
    QRectF dotRect(int index) const;
    std::vector<Dot> dots_;
    int keyboardDot_ = 0;
};

} // namespace vorn
