#pragma once
// The fixed-width label at the leading edge of a form row (84 wide, 12-point secondary text). Made by
// its owner as `new DuziFieldLabel("Colour", parent)`.

#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziFieldLabel : public KitWidget {
public:
    explicit DuziFieldLabel(QString text, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

} // namespace vorn
