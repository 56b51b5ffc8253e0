#include "kit/qt/DuziKitLabel.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitPainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

DuziKitLabel::DuziKitLabel(QString text, double size, int weight, int darkGrey, int lightGrey, QWidget* parent)
    : KitWidget(parent), text_(std::move(text)), size_(size), weight_(weight), darkGrey_(darkGrey), lightGrey_(lightGrey)
{
    setAccessibleName(text_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void DuziKitLabel::setText(const QString& text)
{
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text_);
    updateGeometry();
    update();
}

void DuziKitLabel::setWraps(bool wraps)
{
    wraps_ = wraps;
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(wraps);
    setSizePolicy(wraps ? policy : QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed));
    updateGeometry();
}

void DuziKitLabel::setMonospaced(bool monospaced)
{
    monospaced_ = monospaced;
    updateGeometry();
}

void DuziKitLabel::setLetterSpacing(double spacing)
{
    letterSpacing_ = spacing;
    updateGeometry();
}

void DuziKitLabel::setAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    update();
}

void DuziKitLabel::setMaximumContentWidth(double width)
{
    maximumWidth_ = width;
    updateGeometry();
}

QFont DuziKitLabel::labelFont() const
{
    QFont font = kitFont(this, size_, weight_);
    if (monospaced_) {
        font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"), QStringLiteral("monospace")});
        font.setStyleHint(QFont::Monospace);
    }
    if (letterSpacing_ != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing_);
    return font;
}

QSize DuziKitLabel::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    double width = std::ceil(metrics.horizontalAdvance(text_)) + 1;
    if (maximumWidth_ > 0) width = std::min(width, maximumWidth_);
    return pixels(width, std::ceil(metrics.height()));
}

QSize DuziKitLabel::minimumSizeHint() const
{
    if (wraps_) return pixels(40, QFontMetricsF(labelFont()).height());
    return sizeHint();
}

int DuziKitLabel::heightForWidth(int width) const
{
    const QFontMetricsF metrics(labelFont());
    const double contentWidth = std::max(10.0, toContent(width));
    const double height = metrics.boundingRect(QRectF(0, 0, contentWidth, 100000), Qt::TextWordWrap, text_).height();
    return static_cast<int>(std::ceil(toPixels(std::ceil(height))));
}

void DuziKitLabel::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(kContentScale, kContentScale);
    const int grey = dark ? darkGrey_ : lightGrey_;
    painter.setPen(QColor(grey, grey, grey));
    painter.setFont(labelFont());
    const QRectF box(QPointF(0, 0), contentSize());
    if (wraps_) {
        painter.drawText(box, alignment_ | Qt::TextWordWrap, text_);
        return;
    }
    const QString shown = QFontMetricsF(painter.font()).elidedText(text_, Qt::ElideMiddle, box.width());
    painter.drawText(box, alignment_ | Qt::TextSingleLine, shown);
}

} // namespace vorn
