#pragma once
// A section's header on the App rings page: its symbol (the program's own mark for the apps with a ring
// of their own), its title and how many apps it holds.

#include "kit/qt/KitWidget.h"

#include <string>

namespace vorn {

class DuziSectionHeaderView : public KitWidget {
public:
    DuziSectionHeaderView(std::string symbol, QString title, std::size_t count, QWidget* parent = nullptr);
    QSize sizeHint() const override { return pixels(200, 20); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    QString title_;
    std::size_t count_;
};

// The leading symbol of a header or disclosure row, 16 wide.
void paintSectionSymbol(QPainter& painter, const std::string& symbol, const QRectF& box, const QColor& ink);

} // namespace vorn
