#pragma once
// A capsule on the field surface with a button's name, cut at the tail past 260 points; its help text
// is the whole name. The button rows show the button that a role, an app or the middle click uses.

#include "kit/qt/KitWidget.h"

namespace vorn {

class DuziDevicePill : public KitWidget {
public:
    static constexpr double maxWidth = 260;
    static constexpr double height = 26;

    explicit DuziDevicePill(QString name, QWidget* parent = nullptr);
    QString name() const { return name_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont pillFont() const;
    QString name_;
};

} // namespace vorn
