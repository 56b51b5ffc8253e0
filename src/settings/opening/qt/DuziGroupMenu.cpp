#include "settings/opening/qt/DuziGroupMenu.h"

#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"
#include "kit/KitColour.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitPressableFacts.h"
#include "kit/qt/KitSymbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vorn {

namespace {
constexpr double symbolSize = 11.5;
constexpr double menuGap = 6;
constexpr double padX = 10;
constexpr double padY = 5;
constexpr double chevronWidth = 8;
} // namespace

DuziGroupMenu::DuziGroupMenu(DuziGroupMenuModel model, DuziPromptCenter* prompts, QWidget* parent)
    : KitWidget(parent), model_(std::move(model)), prompts_(prompts)
{
    setToolTip(QString::fromStdString(model_.help()));
    setAccessibleName(title());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

KitAccessibleFacts DuziGroupMenu::accessibleFacts() const
{
    KitAccessibleFacts facts = kitPressableFacts(QAccessible::ButtonMenu, title(), isEnabled() && prompts_);
    facts.value = QString::fromStdString(model_.selected.name);
    return facts;
}

void DuziGroupMenu::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction()) keyActivate();
}

bool DuziGroupMenu::keyActivate()
{
    if (!prompts_) return false;
    open();
    return true;
}

QFont DuziGroupMenu::nameFont() const
{
    return kitFont(this, shownAs(11.5), 600);
}

QString DuziGroupMenu::title() const
{
    return QString::fromStdString(DuziGroupMenuModel::pillTitle(model_.selected.name));
}

QSize DuziGroupMenu::sizeHint() const
{
    const QFontMetricsF metrics(nameFont());
    const double width = padX + symbolSize + menuGap + std::ceil(metrics.horizontalAdvance(title())) + menuGap + chevronWidth + padX;
    return pixels(width, std::ceil(metrics.height()) + 2 * padY);
}

void DuziGroupMenu::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF box(QPointF(0, 0), contentSize());
    const double radius = box.height() / 2;
    painter.setPen(Qt::NoPen);
    const double wash = 0.08 + 0.06 * hoverAmount();
    painter.setBrush(dark ? QColor::fromRgbF(1, 1, 1, wash) : QColor::fromRgbF(0, 0, 0, wash * 0.7));
    painter.drawPath(roundedPath(box, radius));
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.14), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedPath(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));

    const int primary = dark ? 246 : 30;
    const int secondary = dark ? 178 : 106;
    double x = padX;
    const QRectF symbolBox(x, (box.height() - symbolSize) / 2, symbolSize, symbolSize);
    symbolGlyph(painter, QString::fromStdString(model_.selected.symbol), symbolBox, QColor(primary, primary, primary));
    x += symbolSize + menuGap;
    painter.setPen(QColor(primary, primary, primary));
    painter.setFont(nameFont());
    const double textWidth = std::ceil(QFontMetricsF(nameFont()).horizontalAdvance(title()));
    painter.drawText(QRectF(x, 0, textWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, title());
    x += textWidth + menuGap;
    // Up and down chevrons.
    const QColor ink(secondary, secondary, secondary);
    const double cy = box.height() / 2;
    QPen pen(ink, 1.3);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPolyline(QPolygonF({QPointF(x + 1.5, cy - 1.5), QPointF(x + 4, cy - 4), QPointF(x + 6.5, cy - 1.5)}));
    painter.drawPolyline(QPolygonF({QPointF(x + 1.5, cy + 1.5), QPointF(x + 4, cy + 4), QPointF(x + 6.5, cy + 1.5)}));
}

void DuziGroupMenu::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) open();
}

void DuziGroupMenu::open()
{
    if (!prompts_) return;
    const QPointF origin = mapTo(window(), QPointF(0, 0)) / kContentScale;
    prompts_->showMenu(model_.menuItems(), Box{origin.x(), origin.y(), toContent(width()), toContent(height())}, false);
}

} // namespace vorn
