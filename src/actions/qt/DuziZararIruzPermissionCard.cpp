#include "actions/qt/DuziZararIruzPermissionCard.h"

#include "actions/qt/DuziPillButtonStyles.h"
#include "actions/qt/DuziZararIruzCardPaint.h"
#include "actions/qt/DuziZararIruzKeyboardPainter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vorn {

namespace {

QFont permissionTitleFont(const QWidget* w) { return duziCardFont(w, 30, 600, -1.4); }
QFont bodyFont(const QWidget* w) { return duziCardFont(w, 14, 400); }
QRectF permissionRect(const DuziLockRect& r) { return {r.x, r.y, r.width, r.height}; }
QString explanation() { return QString::fromStdString(DuziLockCardTexts::permissionExplanation()); }

} // namespace

DuziZararIruzPermissionCard::DuziZararIruzPermissionCard(std::function<void()> onRetry, std::function<void()> onDismiss,
                                                         QWidget* parent)
    : KitWidget(parent), onRetry_(std::move(onRetry)), onDismiss_(std::move(onDismiss)), explanation_(explanation())
{
    DuziLockCardTextHeights heights;
    const QFontMetricsF title(permissionTitleFont(this));
    heights.title = std::ceil(title.height() * 2);
    heights.subtitle = duziTextHeight(this, bodyFont(this), explanation_, 340);
    layout_ = DuziLockCardLayout::permissionCard(heights, duziPillLabelWidth(this, DuziLockCardTexts::tryAgain),
                                                 duziQuietPillLabelWidth(this, DuziLockCardTexts::notNow));
    setFixedSize(static_cast<int>(std::ceil(layout_.viewWidth)), static_cast<int>(std::ceil(layout_.viewHeight)));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Zarar Iruz needs the keyboard"));
}

DuziZararIruzPermissionCard::Button DuziZararIruzPermissionCard::buttonAt(QPointF point) const
{
    if (permissionRect(layout_.primaryButton).contains(point)) return Button::retry;
    if (permissionRect(layout_.secondaryButton).contains(point)) return Button::dismiss;
    return Button::none;
}

void DuziZararIruzPermissionCard::press(Button button)
{
    // Copies: either action may close and delete this card.
    if (button == Button::retry && onRetry_) {
        auto action = onRetry_;
        action();
    } else if (button == Button::dismiss && onDismiss_) {
        auto action = onDismiss_;
        action();
    }
}

void DuziZararIruzPermissionCard::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: press(Button::retry); return;
    case Qt::Key_Escape: press(Button::dismiss); return;
    default: KitWidget::keyPressEvent(event);
    }
}

void DuziZararIruzPermissionCard::mouseMoveEvent(QMouseEvent* event)
{
    const Button now = buttonAt(event->position());
    if (now != hovered_) {
        hovered_ = now;
        update();
    }
}

void DuziZararIruzPermissionCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    pressed_ = buttonAt(event->position());
    update();
}

void DuziZararIruzPermissionCard::mouseReleaseEvent(QMouseEvent* event)
{
    const Button was = pressed_;
    pressed_ = Button::none;
    update();
    if (event->button() == Qt::LeftButton && was != Button::none && buttonAt(event->position()) == was) press(was);
}

void DuziZararIruzPermissionCard::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    const auto colours = DuziLockCardColours::forScheme(env.dark);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintZararIruzCardGlass(painter, layout_.card, env);
    paintZararIruzKeyboard(painter, QPointF(layout_.keyboard.x, layout_.keyboard.y), DuziKeyboardPicture{.dimmed = true},
                           0, env.dark);

    const QRectF title = permissionRect(layout_.title);
    const QRectF top(title.x(), title.y(), title.width(), title.height() / 2);
    const QRectF bottom(title.x(), title.y() + title.height() / 2, title.width(), title.height() / 2);
    painter.setFont(permissionTitleFont(this));
    painter.setPen(duziGreyColour(colours.permissionTop));
    painter.drawText(top, Qt::AlignCenter | Qt::TextSingleLine, DuziLockCardTexts::permissionTitleTop);
    QLinearGradient gradient(bottom.topLeft(), bottom.bottomLeft());
    gradient.setColorAt(0, duziGreyColour(colours.permissionGradientTop));
    gradient.setColorAt(1, duziGreyColour(colours.permissionGradientBottom));
    painter.setPen(QPen(QBrush(gradient), 1));
    painter.drawText(bottom, Qt::AlignCenter | Qt::TextSingleLine, DuziLockCardTexts::permissionTitleBottom);

    painter.setPen(duziGreyColour(colours.secondaryText));
    painter.setFont(bodyFont(this));
    painter.drawText(permissionRect(layout_.subtitle), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, explanation_);

    // Both buttons in the pill button style: pressed, then the solid hover look.
    const auto styled = [&](Button button, const QRectF& rect) {
        const DuziPillPose pose = duziPillButtonStyle(pressed_ == button, hovered_ == button, isEnabled());
        painter.setOpacity(pose.opacity);
        painter.translate(rect.center());
        painter.scale(pose.scale, pose.scale);
        painter.translate(-rect.center());
    };
    const QRectF retry = permissionRect(layout_.primaryButton);
    painter.save();
    styled(Button::retry, retry);
    paintDuziPillLabel(painter, this, retry, DuziLockCardTexts::tryAgain, hovered_ == Button::retry ? 1 : 0, env.dark);
    painter.restore();
    const QRectF dismiss = permissionRect(layout_.secondaryButton);
    painter.save();
    styled(Button::dismiss, dismiss);
    paintDuziQuietPillLabel(painter, this, dismiss, DuziLockCardTexts::notNow, env.dark);
    painter.restore();
}

} // namespace vorn
