#include "settings/root/qt/DuziPageHeaderView.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitPainter.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vorn {

void paintGradientPageTitle(QPainter& painter, const QRectF& rect, const QString& text, bool dark, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double x = rect.center().x() - width / 2;
    const double baseline = rect.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    QPainterPath path;
    path.addText(QPointF(x, baseline), font, text);
    const QRectF box = path.boundingRect();
    QLinearGradient gradient(box.center().x(), box.top(), box.center().x(), box.bottom());
    if (dark) {
        gradient.setColorAt(0.25, QColor(255, 255, 255));
        gradient.setColorAt(1.0, QColor(140, 140, 140));
    } else {
        gradient.setColorAt(0.3, QColor(30, 30, 30));
        gradient.setColorAt(1.0, QColor(100, 100, 100));
    }
    painter.fillPath(path, gradient);
}

DuziPageHeaderView::DuziPageHeaderView(QString title, QString subtitle, QWidget* parent)
    : KitWidget(parent), title_(std::move(title)), subtitle_(std::move(subtitle))
{
    setAccessibleName(title_);
    setAccessibleDescription(subtitle_);
}

void DuziPageHeaderView::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const double width = contentSize().width();
    QFont title = kitFont(this, shownAs(36), 600);
    title.setLetterSpacing(QFont::AbsoluteSpacing, -2.34 / kContentScale);
    paintGradientPageTitle(painter, QRectF(0, 0, width, kTitleHeight), title_, dark, title);
    QFont subtitle = kitFont(this, shownAs(14), 400);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, -0.42 / kContentScale);
    painter.setFont(subtitle);
    const int grey = dark ? 203 : 53;
    painter.setPen(QColor(grey, grey, grey));
    painter.drawText(QRectF(0, kTitleHeight + kTitleGap, width, kSubtitleHeight), Qt::AlignCenter, subtitle_);
}

} // namespace vorn
