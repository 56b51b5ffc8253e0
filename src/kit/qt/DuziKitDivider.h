#pragma once
// The design system's one-line horizontal divider in the scheme's ink, inset on either side.

#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziKitDivider : public KitWidget {
public:
    explicit DuziKitDivider(QWidget* parent = nullptr, double leadingInset = 0, double trailingInset = 0);
    QSize sizeHint() const override { return pixels(40, 1); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double leading_;
    double trailing_;
};

// The capsule label of a menu button: its text on one line, truncated in the middle, and the
// up-and-down chevrons, on the button surface.
class DuziMenuPill : public KitWidget {
public:
    explicit DuziMenuPill(QString text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

} // namespace vorn
