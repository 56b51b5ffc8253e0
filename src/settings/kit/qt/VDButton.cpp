#include "settings/kit/qt/VDButton.h"

#include "settings/kit/ContentScale.h"
#include "settings/kit/KitColour.h"
#include "settings/kit/SurfacePaint.h"
#include "settings/kit/qt/KitPainter.h"
#include "settings/kit/qt/KitSymbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace vorn {

VDButton::VDButton(Style style, QString title, QWidget* parent) : KitWidget(parent), style_(style), title_(std::move(title))
{
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(fills_ ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
}

void VDButton::setFixedContentWidth(std::optional<double> width)
{
    fixedWidth_ = width;
    updateGeometry();
    resize(sizeHint());
}

void VDButton::setFills(bool fills)
{
    fills_ = fills;
    setSizePolicy(fills ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateGeometry();
}

void VDButton::setSymbol(QString name)
{
    symbol_ = std::move(name);
    update();
}

void VDButton::setHeld(bool held)
{
    held_ = held;
    update();
}

double VDButton::naturalWidth() const
{
    if (style_ == Style::round) return 30;
    if (fixedWidth_) return *fixedWidth_;
    const QFontMetricsF metrics(kitFont(this, shownAs(12.5), style_ == Style::popoutPrimary ? 600 : 500), this);
    return metrics.horizontalAdvance(title_) + 28;
}

QSize VDButton::sizeHint() const
{
    return pixels(naturalWidth(), 30);
}

HoverLiftLook VDButton::liftLook() const
{
    return hoverLiftLook(hovering(), held_, pressed_, isEnabled());
}

double VDButton::faceOpacity() const
{
    switch (style_) {
    case Style::pill: return buttonStyleOpacity(ButtonStyleKind::pill, pressed_, isEnabled());
    case Style::solidPill:
    case Style::popoutPrimary:
        return buttonStyleOpacity(ButtonStyleKind::solidPill, pressed_, isEnabled())
               * solidHoverOpacity(SolidHoverKind::solidPill, hovering(), pressed_, isEnabled());
    case Style::round: return buttonStyleOpacity(ButtonStyleKind::round, pressed_, isEnabled());
    case Style::quiet: return buttonStyleOpacity(ButtonStyleKind::quiet, pressed_, isEnabled());
    }
    return 1;
}

bool VDButton::hits(const QPointF& point) const
{
    const QSizeF size = contentSize();
    const QPointF p(toContent(point.x()), toContent(point.y()));
    return roundedPath(QRectF(QPointF(0, 0), size), size.height() / 2).contains(p);
}

void VDButton::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(QPointF(0, 0), contentSize());
    const double radius = rect.height() / 2;
    painter.setOpacity(faceOpacity());

    const bool solid = style_ == Style::solidPill || style_ == Style::popoutPrimary;
    if (solid) {
        painter.fillPath(roundedPath(rect, radius), toQColor(tint(env.dark, 1)));
    } else {
        paintSurface(painter, rect, radius, surfacePaint(VDRole::button, env.material, env.dark), env.dark);
        const HoverLiftLook lift = liftLook();
        if (lift.wash > 0) painter.fillPath(roundedPath(rect, radius), toQColor(tint(env.dark, lift.wash)));
        if (lift.rim > 0) paintInnerBorder(painter, rect, radius, {0.75, tint(env.dark, lift.rim), 0}, env.dark);
    }

    const QColor ink = toQColor(solid ? (env.dark ? black() : white()) : primaryInk(env.dark));
    if (style_ == Style::round) {
        const QRectF box = rect.adjusted(9, 9, -9, -9);
        symbolGlyph(painter, symbol_, box, ink);
        return;
    }
    painter.setPen(ink);
    painter.setFont(kitFont(this, shownAs(12.5), style_ == Style::popoutPrimary ? 600 : 500));
    painter.drawText(rect.adjusted(14, 0, -14, 0), Qt::AlignCenter | Qt::TextSingleLine, title_);
}

void VDButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !hits(event->position())) return event->ignore();
    pressed_ = true;
    update();
}

void VDButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_) return event->ignore();
    pressed_ = false;
    update();
    if (isEnabled() && hits(event->position()) && action_) action_();
}

void VDButton::changeEvent(QEvent* event)
{
    KitWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        pressed_ = false;
        update();
    }
}

} // namespace vorn
