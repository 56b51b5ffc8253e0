#include "settings/general/qt/DuziPermissionBadge.h"

#include "settings/general/DuziGeneralPage.h"
#include "kit/ContentScale.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/VDButton.h"

#include <QFontMetricsF>
#include <QPainter>

namespace vorn {

namespace {

QFont badgeFont(const QPaintDevice* device) { return kitFont(device, shownAs(12.5), 500); }

} // namespace

DuziPermissionBadge::DuziPermissionBadge(std::function<bool()> granted, std::function<void()> check, QString name,
                                         QWidget* parent)
    : KitWidget(parent), grantedNow_(std::move(granted))
{
    button_ = new VDButton(VDButton::Style::quiet, "Check Again", this);
    button_->setAccessibleName("Check " + name + " again");
    button_->setAction([this, check = std::move(check)] {
        if (check) check();
        refresh();
    });
    refresh();
    setFixedSize(sizeHint());
}

void DuziPermissionBadge::refresh()
{
    const bool now = grantedNow_ ? grantedNow_() : false;
    if (now != granted_) {
        granted_ = now;
        setFixedSize(sizeHint());
    }
    setAccessibleName(qs(permissionBadgeLook(granted_, true).label));
    update();
}

double DuziPermissionBadge::pillWidth() const
{
    const auto look = permissionBadgeLook(granted_, true);
    return QFontMetricsF(badgeFont(this)).horizontalAdvance(qs(look.label)) + 28 + 14 + 5;
}

QSize DuziPermissionBadge::sizeHint() const
{
    const double buttonWidth = toContent(button_->sizeHint().width());
    return pixels(pillWidth() + 8 + buttonWidth, 30);
}

void DuziPermissionBadge::resizeEvent(QResizeEvent*)
{
    const QSize hint = button_->sizeHint();
    button_->setGeometry(static_cast<int>(toPixels(pillWidth() + 8)), (height() - hint.height()) / 2, hint.width(), hint.height());
}

void DuziPermissionBadge::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    const DuziPermissionBadgeLook look = permissionBadgeLook(granted_, env.dark);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF pill(0, 0, pillWidth(), 30);
    const QColor label(look.labelGrey, look.labelGrey, look.labelGrey);
    if (look.fillGrey >= 0) {
        painter.fillPath(roundedPath(pill, 15), QColor(look.fillGrey, look.fillGrey, look.fillGrey));
    } else {
        QColor ink = label;
        ink.setAlphaF(0.7);
        painter.setPen(QPen(ink, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedPath(pill.adjusted(0.5, 0.5, -0.5, -0.5), 14.5));
    }
    const QRectF icon(14, 15 - 6, 12, 12);
    paintKitSymbol(painter, granted_ ? KitSymbol::checkmark : KitSymbol::warning, icon, label, 1.5);
    painter.setFont(badgeFont(this));
    painter.setPen(label);
    painter.drawText(QRectF(14 + 12 + 5, 0, pill.width() - 14 - 12 - 5 - 14, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     qs(look.label));
}

} // namespace vorn
