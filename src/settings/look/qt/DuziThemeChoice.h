#pragma once
// A design card of the Design sub-tab: the design's cover in its dark form, its name under it and a
// one-line description as tooltip. The chosen design has a thick ink border and keeps still; the
// others lift (1.025) and cast a shadow under the pointer, and a soft rim of light follows the pointer
// round the cover. A click hands the choice back to the section.

#include "model/DuziThemeKind.h"
#include "kit/qt/KitWidget.h"

#include <QImage>

#include <functional>
#include <optional>

namespace vorn {

class DuziThemeChoice : public KitWidget {
public:
    static constexpr double kCoverHeight = 44.4;
    static constexpr double kCaptionHeight = 14;
    static constexpr double kSpacing = 8;

    DuziThemeChoice(DuziThemeKind theme, std::function<void()> onSelect, QWidget* parent = nullptr);
    void setSelected(bool selected);
    void setReduceMotion(bool reduce) { reduceMotion_ = reduce; }
    DuziThemeKind theme() const { return theme_; }
    bool isSelected() const { return selected_; }
    // The pointer over the cover (content units of the card), or none.
    std::optional<QPointF> rimPointer() const { return pointer_; }
    // How strongly the rim light shows now: 1 while the pointer is on the cover, fading to 0 after it left.
    double rimOpacity() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hoverChanged() override;

private:
    const QImage& cover(double width);
    DuziThemeKind theme_;
    std::function<void()> onSelect_;
    bool selected_ = false;
    bool reduceMotion_ = false;
    std::optional<QPointF> pointer_;
    Animated<double> lift_{0.0};
    Animated<double> rim_{0.0};
    QImage cover_;
};

} // namespace vorn
