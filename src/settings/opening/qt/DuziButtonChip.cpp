#include "settings/opening/qt/DuziButtonChip.h"

#include "kit/ContentScale.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vorn {

namespace {

constexpr double leading = 10;
constexpr double trailing = 5;
constexpr double gap = 6;
constexpr double warningSize = 10;
constexpr double clearSize = 16;

// The chip's clear button: a bold cross in the dim ink.
class ChipClearButton : public KitWidget {
public:
    ChipClearButton(const QString& title, std::function<void()> action, QWidget* parent)
        : KitWidget(parent), action_(std::move(action))
    {
        setAccessibleName("Clear " + title);
        setToolTip("Clear this assignment. Nothing else changes.");
        setCursor(Qt::PointingHandCursor);
        setFixedSize(pixels(clearSize, clearSize));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = environment().dark;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        const int grey = dark ? 178 : 106;
        QColor ink(grey, grey, grey);
        if (hoverAmount() > 0) ink = ink.lighter(100 + static_cast<int>(30 * hoverAmount()));
        paintKitSymbol(painter, KitSymbol::cross, QRectF(4.5, 4.5, 7, 7), ink, 1.6);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
        // The chip goes away with the claim it clears: run the action after this event is done.
        auto action = action_;
        QMetaObject::invokeMethod(parentWidget(), [action] { if (action) action(); }, Qt::QueuedConnection);
    }

private:
    std::function<void()> action_;
};

} // namespace

DuziButtonChip::DuziButtonChip(DuziButtonsInUseChips::Chip chip, std::function<void()> clear, QWidget* parent)
    : KitWidget(parent), chip_(std::move(chip))
{
    const QString title = QString::fromStdString(chip_.title);
    setToolTip(QString::fromStdString(chip_.help));
    setAccessibleName(title);
    setAccessibleDescription(QString::fromStdString(chip_.help));
    clear_ = new ChipClearButton(title, std::move(clear), this);
    setFixedSize(sizeHint());
}

QFont DuziButtonChip::titleFont() const
{
    return kitFont(this, 10.714285714285714, 500);
}

double DuziButtonChip::titleWidth() const
{
    return std::min(220.0, std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(QString::fromStdString(chip_.title))));
}

QSize DuziButtonChip::sizeHint() const
{
    double width = leading + titleWidth() + gap + clearSize + trailing;
    if (chip_.warning) width += warningSize + gap;
    return pixels(width, height);
}

void DuziButtonChip::resizeEvent(QResizeEvent*)
{
    const QSizeF size = contentSize();
    clear_->move(static_cast<int>(std::lround(toPixels(size.width() - trailing - clearSize))),
                 static_cast<int>(std::lround(toPixels((size.height() - clearSize) / 2))));
}

void DuziButtonChip::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF box(QPointF(0, 0), contentSize());
    paintSurface(painter, box, box.height() / 2, surfacePaint(VDRole::field, env.material, env.dark), env.dark);
    double x = leading;
    if (chip_.warning) {
        paintKitSymbol(painter, KitSymbol::warning, QRectF(x, (box.height() - warningSize) / 2, warningSize, warningSize),
                       QColor(255, 159, 10), 1.2);
        x += warningSize + gap;
    }
    const int grey = env.dark ? 246 : 30;
    painter.setPen(QColor(grey, grey, grey));
    painter.setFont(titleFont());
    const QString title = QString::fromStdString(chip_.title);
    painter.drawText(QRectF(x, 0, titleWidth() + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(titleFont()).elidedText(title, Qt::ElideRight, titleWidth() + 1));
}

} // namespace vorn
