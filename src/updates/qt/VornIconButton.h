#pragma once
// A round 26-point symbol button of the update section: the symbol (cross-fading to its hover symbol
// where it has one) on thin glass with a soft rim; the reload arrow makes one full turn per click and
// tips 50 degrees under the pointer. It dims to 0.5 while it does not act.

#include "updates/qt/VornHoverButton.h"

#include <optional>

namespace vorn {

class VornIconButton : public VornHoverButton {
public:
    static constexpr double kSide = 26;

    VornIconButton(QString symbol, std::optional<QString> hoverSymbol, QString label, QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    // Full turns made after clicks, eased (0.6 s each, restarted by every click).
    double turns() const;
    double turnsTarget() const { return turns_.target(); }
    double rotation() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    Animation hoverAnimation() const override { return Animation::spring(0.3, 1); }
    void clicked() override;

private:
    QString symbol_;
    std::optional<QString> hoverSymbol_;
    Animated<double> turns_{0.0};
};

} // namespace vorn
