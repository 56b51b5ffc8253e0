#pragma once
// The small upper-case caption above each group of a help sheet, with an optional widget after it
// (a badge, a date).

#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziPopoutLabel : public KitWidget {
public:
    DuziPopoutLabel(QString text, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    QString text() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double textWidth() const;

    QString text_;
    QWidget* trailing_;
};

// A small capsule badge ("Installed") on the field surface, or plain secondary text when `plain`.
class DuziSheetBadge : public KitWidget {
public:
    DuziSheetBadge(QString text, bool plain, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    bool plain_;
};

} // namespace vorn
