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

DuziPermissionBadge::DuziPermissionBadge(std::function<DuziAccessRow()> row,
                                         std::function<void(DuziAccessRow::Action)> act, QString name, QWidget* parent)
    : KitWidget(parent), rowNow_(std::move(row)), name_(std::move(name))
{
    button_ = new VDButton(VDButton::Style::quiet, "Check Again", this);
    button_->setAction([this, act = std::move(act)] {
        const DuziAccessRow::Action action = row_.action;
        if (act) act(action);
        refresh();
    });
    refresh();
}

void DuziPermissionBadge::refresh()
{
    if (rowNow_) row_ = rowNow_();
    button_->setVisible(!row_.button.empty());
    if (!row_.button.empty()) {
        button_->setTitle(qs(row_.button));
        button_->setAccessibleName(qs(row_.button) + " (" + name_ + ")");
    }
    setAccessibleName(qs(row_.badge));
    setFixedSize(sizeHint());
    resizeEvent(nullptr);
    update();
}

double DuziPermissionBadge::pillWidth() const
{
    return QFontMetricsF(badgeFont(this)).horizontalAdvance(qs(row_.badge)) + 28 + 14 + 5;
}

double DuziPermissionBadge::buttonWidth() const
{
    return row_.button.empty() ? 0 : 8 + toContent(button_->sizeHint().width());
}

QSize DuziPermissionBadge::sizeHint() const
{
    return pixels(pillWidth() + buttonWidth(), 30);
}

void DuziPermissionBadge::resizeEvent(QResizeEvent*)
{
    const QSize hint = button_->sizeHint();
    button_->setGeometry(static_cast<int>(toPixels(pillWidth() + 8)), (height() - hint.height()) / 2, hint.width(), hint.height());
}

void DuziPermissionBadge::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    const DuziPermissionBadgeLook look = permissionBadgeLook(row_.badge, row_.good, env.dark);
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
    paintKitSymbol(painter, row_.good ? KitSymbol::checkmark : KitSymbol::warning, icon, label, 1.5);
    painter.setFont(badgeFont(this));
    painter.setPen(label);
    painter.drawText(QRectF(14 + 12 + 5, 0, pill.width() - 14 - 12 - 5 - 14, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     qs(look.label));
}

} // namespace vorn
