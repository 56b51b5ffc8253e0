#include "settings/opening/qt/DuziKeyCaps.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitPainter.h"
#include "settings/opening/DuziGroupMenuModel.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

DuziKeyCaps::DuziKeyCaps(const std::string& combination, QWidget* parent) : KitWidget(parent)
{
    setCombination(combination);
}

void DuziKeyCaps::setCombination(const std::string& combination)
{
    caps_ = keyCaps(combination);
    setAccessibleName(QString::fromStdString(combination));
    updateGeometry();
    update();
}

QFont DuziKeyCaps::capFont() const
{
    return kitFont(this, shownAs(12.5), 600);
}

std::vector<double> DuziKeyCaps::capWidths() const
{
    const QFontMetricsF metrics(capFont());
    std::vector<double> widths;
    widths.reserve(caps_.size());
    for (const std::string& cap : caps_)
        widths.push_back(std::max(minCapWidth, std::ceil(metrics.horizontalAdvance(QString::fromStdString(cap)))) +
                         2 * capPadding);
    return widths;
}

QSize DuziKeyCaps::sizeHint() const
{
    if (caps_.empty()) return pixels(0, 0);
    double width = 0;
    for (double w : capWidths()) width += w;
    width += capSpacing * static_cast<double>(caps_.size() - 1);
    return pixels(width, capHeight + baseDrop);
}

void DuziKeyCaps::paintEvent(QPaintEvent*)
{
    if (caps_.empty()) return;
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    painter.setFont(capFont());
    const auto widths = capWidths();
    double x = 0;
    for (std::size_t i = 0; i < caps_.size(); ++i) {
        const QRectF face(x, 0, widths[i], capHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dark ? QColor(0, 0, 0) : QColor::fromRgbF(0.62f, 0.62f, 0.62f));
        painter.drawPath(roundedPath(face.translated(0, baseDrop), 10));
        QLinearGradient gradient(face.topLeft(), face.bottomLeft());
        gradient.setColorAt(0, dark ? QColor::fromRgbF(0.232f, 0.232f, 0.232f) : QColor(255, 255, 255));
        gradient.setColorAt(1, dark ? QColor::fromRgbF(0.142f, 0.142f, 0.142f) : QColor::fromRgbF(0.88f, 0.88f, 0.88f));
        painter.setBrush(gradient);
        painter.drawPath(roundedPath(face, 10));
        painter.setPen(dark ? QColor(255, 255, 255) : QColor::fromRgbF(0.12f, 0.12f, 0.12f));
        painter.drawText(face, Qt::AlignCenter, QString::fromStdString(caps_[i]));
        x += widths[i] + capSpacing;
    }
}

} // namespace vorn
