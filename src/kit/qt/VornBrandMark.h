#pragma once
// The program's mark in the settings window, square, `size` content units wide; the same drawing as
// the tray icon. Hidden from accessibility.

#include "kit/qt/KitWidget.h"

namespace vorn {

class VornBrandMark : public KitWidget {
public:
    explicit VornBrandMark(double size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double size_;
};

} // namespace vorn
