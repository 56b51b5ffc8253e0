#pragma once
// The "Removed | Undo" capsule in front of the strip while the toast is up: the word, a hairline
// and the Undo button, at least as wide as the strip once it has been measured.

#include "kit/qt/KitWidget.h"

#include <functional>

namespace vorn {

class DuziRemovedToastView final : public KitWidget {
public:
    DuziRemovedToastView(std::function<void()> undo, QWidget* parent = nullptr);

    void setLeastWidth(int pixels);
    QWidget* undoButton() const { return undo_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* undo_ = nullptr;
    int leastWidth_ = 0;
};

} // namespace vorn
