#pragma once
// The call to action that starts an update: the animated face, whose hover follows the pointer
// through every value in between (0.14 s), darkened by 0.08 while held. It pushes the pointing-hand
// cursor on entering and gives it back on leaving or leaving the screen.

#include "kit/FineTuneGroup.h"
#include "updates/qt/VornUpdateFace.h"

#include <functional>

namespace vorn {

class VornUpdateButton : public VornUpdateFace {
public:
    explicit VornUpdateButton(QString title, QWidget* parent = nullptr);

    void setAction(std::function<void()> action) { action_ = std::move(action); }
    bool pressed() const { return pressed_; }
    double hoverNow() const;
    double pressDarkening() const;
    bool holdsCursor() const { return cursor_.hovering(); }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setPointerOver(bool over, bool animated);

    std::function<void()> action_;
    bool pressed_ = false;
    Animated<double> hover_{0.0};
    Animated<double> press_{0.0};
    HoverCursor cursor_;
};

} // namespace vorn
