#pragma once
// "Show the ring" in the window's top-trailing corner: a plain text button with no background of its
// own, that puts the edited ring on screen.

#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class DuziShowRingButton : public KitWidget {
public:
    explicit DuziShowRingButton(std::function<void()> action, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> action_;
};

} // namespace vorn
