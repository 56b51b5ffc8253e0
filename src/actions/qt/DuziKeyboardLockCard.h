#pragma once
// The card shown while the keyboard is locked: the keyboard picture with its padlock, the titles,
// the Unlock pill (pressed with the pointer) and the footnote. The padlock stays open until the card
// settles 0.25 s after it appeared, opens while the pointer is inside the Unlock capsule, and opens
// for good when Unlock is pressed.

#include "actions/lock/DuziLockCard.h"
#include "kit/qt/KitWidget.h"

#include <QVariantAnimation>

#include <functional>

namespace vorn {

class DuziKeyboardLockCard final : public KitWidget {
public:
    explicit DuziKeyboardLockCard(std::function<void()> onUnlock, QWidget* parent = nullptr);

    // The card's layout with its texts measured in its fonts (in the card's own coordinates).
    const DuziLockCardLayout& layout() const { return layout_; }
    static DuziLockCardLayout measuredLayout(const QWidget* widget);
    const DuziLockCardState& state() const { return state_; }
    double shownOpenness() const { return openness_; }
    // The Unlock pill's hover as drawn: 0 resting, 1 with the pointer in its capsule, eased between.
    double unlockHover() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setHovered(bool hovered);
    void stateChanged();
    bool insideCapsule(QPointF point) const;

    std::function<void()> onUnlock_;
    DuziLockCardLayout layout_;
    DuziLockCardState state_;
    double openness_ = 1;
    QVariantAnimation spring_;
    bool settleScheduled_ = false;
    Animated<double> unlockHover_{0.0};
    bool unlockPressed_ = false;
};

} // namespace vorn
