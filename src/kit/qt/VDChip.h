#pragma once
// A selectable chip: a one-line capsule 30.4 high that stretches to the width offered. It does not
// select itself; onSelect tells the caller, who decides which chip is selected. To the keyboard and
// assistive technology the chips of one parent are a group of radio buttons: Space or Return
// chooses, and an arrow moves to the neighbouring chip and chooses it.

#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class VDChip : public KitWidget, public KitAccessibleSource {
public:
    VDChip(QString title, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool selected() const { return selected_; }
    void setOnSelect(std::function<void()> onSelect) { onSelect_ = std::move(onSelect); }

    QSize sizeHint() const override { return pixels(96, 30.4); }
    const QString& title() const { return title_; }

    // Tells the caller this chip was chosen (nothing while disabled).
    void choose();
    KitAccessibleFacts accessibleFacts() const override;
    void accessibleAction(const QString& action) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool keyActivate() override;
    bool keyMove(int dx, int dy) override;
    std::optional<FocusRing> focusRing() const override { return capsuleRing(); }

private:
    QString title_;
    bool selected_ = false;
    std::function<void()> onSelect_;
};

} // namespace vorn
