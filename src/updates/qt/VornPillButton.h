#pragma once
// A 26-point capsule text button of the update section in one of three looks: plain (thin glass
// with a rim), primary (filled with the ink) or accent (an ink gradient with a paper rim and a glow
// of the ink); accent wins over primary. It dims to 0.45 while it does not act.

#include "updates/VornUpdateControlsLook.h"
#include "updates/qt/VornHoverButton.h"

namespace vorn {

class VornPillButton : public VornHoverButton {
public:
    static constexpr double kHeight = 26;

    VornPillButton(QString title, bool primary, bool accent, QWidget* parent = nullptr);

    VornPillLook look() const { return look_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont titleFont() const;

    QString title_;
    VornPillLook look_;
};

} // namespace vorn
