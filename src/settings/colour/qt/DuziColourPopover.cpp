#include "settings/colour/qt/DuziColourPopover.h"

#include "settings/colour/qt/DuziColourCode.h"
#include "settings/colour/qt/DuziHueWheel.h"
#include "kit/qt/KitShadowCaster.h"
#include "settings/colour/qt/DuziShadeStrip.h"
#include "kit/ContentScale.h"
#include "kit/qt/VornSheetBackdrop.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace vorn {

DuziColourPopover::DuziColourPopover(Binding<Rgba> colour, bool pickers, QWidget* extraRow, QWidget* anchor)
    : KitWidget(anchor), anchor_(anchor)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName("Colour");
    auto* column = new QVBoxLayout(this);
    const int pad = static_cast<int>(toPixels(18));
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(static_cast<int>(toPixels(14)));
    if (pickers) {
        wheel_ = new DuziHueWheel(colour, 168, 18, this);
        strip_ = new DuziShadeStrip(colour, 168, 16, this);
        code_ = new DuziColourCode(colour, this);
        for (QWidget* w : {static_cast<QWidget*>(wheel_), static_cast<QWidget*>(strip_), static_cast<QWidget*>(code_)})
            column->addWidget(w, 0, Qt::AlignHCenter);
    }
    if (extraRow) {
        extraRow->setParent(this);
        column->addWidget(extraRow, 0, Qt::AlignHCenter);
    }
    adjustSize();
}

void DuziColourPopover::open()
{
    adjustSize();
    const QPoint top = anchor_->mapToGlobal(QPoint(anchor_->width() / 2, 0));
    const QPoint bottom = anchor_->mapToGlobal(QPoint(anchor_->width() / 2, anchor_->height()));
    QPoint at(top.x() - width() / 2, top.y() - height() - 4);
    if (const QScreen* screen = anchor_->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() < room.top()) at.setY(bottom.y() + 4);
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
    }
    move(at);
    show();
}

void DuziColourPopover::refresh()
{
    if (wheel_) wheel_->update();
    if (strip_) strip_->update();
    if (code_) code_->refresh();
}

VornLook DuziColourPopover::windowLook() const
{
    // The window's look as its pages see it: the material and that material's transparency.
    const KitEnvironment around = environment();
    VornLook look;
    look.scheme = around.dark ? VornScheme::dark : VornScheme::light;
    look.material = around.material;
    look.frostTransparency = around.transparency;
    look.liquidTransparency = around.transparency;
    return look;
}

void DuziColourPopover::paintEvent(QPaintEvent*)
{
    const bool dark = environment().dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The window's own sheet backdrop (plain, frost or liquid), then the popover's edge.
    painter.save();
    painter.scale(kContentScale, kContentScale);
    const QRectF content(QPointF(0, 0), QSizeF(width() / kContentScale, height() / kContentScale));
    paintSheetBackdrop(painter, content.adjusted(0.5, 0.5, -0.5, -0.5), 14, windowLook(), dark);
    painter.restore();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 30), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, toPixels(14), toPixels(14));
    paintCastShadows(painter, *this); // the hue wheel's, which reaches past the wheel
}

void DuziColourPopover::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    if (onClosed) onClosed();
}

} // namespace vorn
