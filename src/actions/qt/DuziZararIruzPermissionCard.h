#pragma once
// The card shown instead of a lock when the keyboard cannot be taken: a dimmed keyboard, the
// title, why nothing was locked, "Try again" (Return) and "Not now" (Escape). It takes the keyboard
// focus so those two keys reach it.

#include "actions/lock/DuziLockCard.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class DuziZararIruzPermissionCard final : public KitWidget {
public:
    DuziZararIruzPermissionCard(std::function<void()> onRetry, std::function<void()> onDismiss,
                                QWidget* parent = nullptr);

    const DuziLockCardLayout& layout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Button { none, retry, dismiss };
    Button buttonAt(QPointF point) const;
    void press(Button button);

    std::function<void()> onRetry_, onDismiss_;
    QString explanation_; // fixed when the card is made, so its measured height always fits
    DuziLockCardLayout layout_;
    Button hovered_ = Button::none;
    Button pressed_ = Button::none;
};

} // namespace vorn
