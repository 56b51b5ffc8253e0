#pragma once
// A selectable chip: a one-line capsule 30.4 high that stretches to the width offered. It does not
// select itself; onSelect tells the caller, who decides which chip is selected.

#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class VDChip : public KitWidget {
public:
    VDChip(QString title, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool selected() const { return selected_; }
    void setOnSelect(std::function<void()> onSelect) { onSelect_ = std::move(onSelect); }

    QSize sizeHint() const override { return pixels(96, 30.4); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString title_;
    bool selected_ = false;
    std::function<void()> onSelect_;
};

} // namespace vorn
