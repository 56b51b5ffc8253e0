#pragma once
// The circular chip of the preview strip: the caller's content centred in a `size` square over a
// faint white disc, with a white ring inside the edge while hovered or selected. Only the circle
// takes clicks. Hover eases over 0.14 s, selection and the active state over 0.18 s; the content
// (a child widget) shows what active means and can read activeAmount() while it moves.

#include "kit/HoverLooks.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

// To assistive technology a toggle button named by its help text, checked while selected.
class DuziPillChip : public KitWidget, public KitAccessibleSource {
public:
    DuziPillChip(double size, QWidget* content, QWidget* parent = nullptr);

    void setSelected(bool selected);
    void setActive(bool active);
    bool selected() const { return selected_; }
    bool active() const { return active_; }
    void setHelp(const QString& help);
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    // The look the chip moves to, and the one drawn this frame.
    PillChipLook look() const { return pillChipLook(selected_, hovering()); }
    PillChipLook drawnLook() const;
    double activeAmount() const;
    QWidget* content() const { return content_; }

    QSize sizeHint() const override;

    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool keyActivate() override;
    std::optional<FocusRing> focusRing() const override;

private:
    class Ring;
    bool hits(const QPointF& point) const;
    QRectF circle() const; // content units

    double size_;
    QWidget* content_;
    Ring* ring_;
    bool selected_ = false;
    bool active_ = false;
    bool pressed_ = false;
    Animated<double> selectedAmount_{0.0};
    Animated<double> activeAmount_{0.0};
    std::function<void()> action_;
};

} // namespace vorn
