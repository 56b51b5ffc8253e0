#include "kit/qt/VDButton.h"

#include "kit/qt/KitPressableFacts.h"
#include "kit/PopoutPrimaryLook.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace vorn {

namespace {

constexpr double kHistoryMargin = 4; // room for the history button's shadow around its 30-point disc

} // namespace

VDButton::VDButton(Style style, QString title, QWidget* parent) : KitWidget(parent), style_(style), title_(std::move(title))
{
    // The keyboard reaches every button by Tab; a click does not move the focus away from a field.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(fills_ ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(sizeHint());
}

void VDButton::setTitle(QString title)
{
    if (title == title_) return;
    title_ = std::move(title);
    updateGeometry();
    update();
    kitAccessibleNameChanged(this);
}

void VDButton::click()
{
    if (isEnabled() && action_) action_();
}

bool VDButton::keyActivate()
{
    click();
    return true;
}

std::optional<KitWidget::FocusRing> VDButton::focusRing() const
{
    const QRectF face = faceRect();
    return FocusRing{face, face.height() / 2};
}

KitAccessibleFacts VDButton::accessibleFacts() const
{
    // An icon-only button is named by its owner, or else by its tooltip.
    return kitPressableFacts(QAccessible::Button, title_.isEmpty() ? toolTip() : title_, isEnabled());
}

void VDButton::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction()) click();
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
    if (style_ == Style::history) return 30 + 2 * kHistoryMargin;
    if (fixedWidth_) return *fixedWidth_;
    const QFontMetricsF metrics(kitFont(this, shownAs(12.5), style_ == Style::popoutPrimary ? 600 : 500), this);
    return metrics.horizontalAdvance(title_) + 28;
}

QSize VDButton::sizeHint() const
{
    if (style_ == Style::history) return pixels(naturalWidth(), naturalWidth());
    return pixels(naturalWidth(), 30);
}

QRectF VDButton::faceRect() const
{
    const QRectF whole(QPointF(0, 0), contentSize());
    if (style_ != Style::history) return whole;
    return QRectF(whole.center() - QPointF(15, 15), QSizeF(30, 30));
}

HoverLiftLook VDButton::liftLook() const
{
    return hoverLiftLook(hovering(), held_, pressed_, isEnabled());
}

HoverLiftLook VDButton::drawnLiftLook() const
{
    return buttonFaceLift(faceState());
}

ButtonFaceState VDButton::faceState() const
{
    return {isEnabled() ? hoverAmount() : 0, pressed_, isEnabled(), held_};
}

double VDButton::faceOpacity() const
{
    if (style_ == Style::history) return historyButtonOpacity(pressed_);
    return buttonFaceOpacity(style_, faceState());
}

HoverLiftLook buttonFaceLift(const ButtonFaceState& state)
{
    // Between the resting and the hovered look, as far as the hover curve has gone.
    const double t = state.enabled ? state.hover : 0;
    const HoverLiftLook rest = hoverLiftLook(false, state.held, state.pressed, state.enabled);
    const HoverLiftLook lit = hoverLiftLook(true, state.held, state.pressed, state.enabled);
    return {rest.wash + (lit.wash - rest.wash) * t, rest.rim + (lit.rim - rest.rim) * t};
}

double buttonFaceOpacity(VDButton::Style style, const ButtonFaceState& state)
{
    using Style = VDButton::Style;
    switch (style) {
    case Style::pill: return buttonStyleOpacity(ButtonStyleKind::pill, state.pressed, state.enabled);
    case Style::solidPill:
    case Style::popoutPrimary:
    {
        const double rest = solidHoverOpacity(SolidHoverKind::solidPill, false, state.pressed, state.enabled);
        const double lit = solidHoverOpacity(SolidHoverKind::solidPill, true, state.pressed, state.enabled);
        return buttonStyleOpacity(ButtonStyleKind::solidPill, state.pressed, state.enabled)
               * (rest + (lit - rest) * (state.enabled ? state.hover : 0));
    }
    case Style::round: return buttonStyleOpacity(ButtonStyleKind::round, state.pressed, state.enabled);
    case Style::history: return historyButtonOpacity(state.pressed);
    case Style::quiet: return buttonStyleOpacity(ButtonStyleKind::quiet, state.pressed, state.enabled);
    }
    return 1;
}

bool VDButton::hits(const QPointF& point) const
{
    const QRectF face = faceRect();
    const QPointF p(toContent(point.x()), toContent(point.y()));
    return roundedPath(face, face.height() / 2).contains(p);
}

void VDButton::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect = faceRect();
    if (style_ == Style::history) {
        painter.setOpacity(faceOpacity());
        return paintHistory(painter, rect, env);
    }
    paintButtonFace(painter, this, style_, rect, title_, symbol_, env, faceState());
}

void paintButtonFace(QPainter& painter, const QWidget* fonts, VDButton::Style style, const QRectF& rect, const QString& title,
                     const QString& symbol, const KitEnvironment& env, const ButtonFaceState& state)
{
    using Style = VDButton::Style;
    const double radius = rect.height() / 2;
    painter.save();
    painter.setOpacity(painter.opacity() * buttonFaceOpacity(style, state));
    if (style == Style::popoutPrimary) {
        const PopoutPrimaryLook look = popoutPrimaryLook(env.dark);
        // The button has no room around its capsule, so its short shadow would be cut square; the
        // capsule stands without it.
        painter.fillPath(roundedPath(rect, radius), toQColor(look.fill));
        paintInnerBorder(painter, rect, radius, {0.5, look.border, 0}, env.dark);
        painter.setPen(toQColor(look.label));
        painter.setFont(kitFont(fonts, shownAs(12.5), 600));
        painter.drawText(rect.adjusted(14, 0, -14, 0), Qt::AlignCenter | Qt::TextSingleLine, title);
        painter.restore();
        return;
    }
    const bool solid = style == Style::solidPill;
    if (solid) {
        painter.fillPath(roundedPath(rect, radius), toQColor(tint(env.dark, 1)));
    } else {
        paintSurface(painter, rect, radius, surfacePaint(VDRole::button, env.material, env.dark), env.dark);
        const HoverLiftLook lift = buttonFaceLift(state);
        if (lift.wash > 0) painter.fillPath(roundedPath(rect, radius), toQColor(tint(env.dark, lift.wash)));
        if (lift.rim > 0) paintInnerBorder(painter, rect, radius, {0.75, tint(env.dark, lift.rim), 0}, env.dark);
    }

    const QColor ink = toQColor(solid ? (env.dark ? black() : white()) : primaryInk(env.dark));
    if (style == Style::round) {
        symbolGlyph(painter, symbol, rect.adjusted(9, 9, -9, -9), ink);
    } else {
        painter.setPen(ink);
        painter.setFont(kitFont(fonts, shownAs(12.5), 500));
        painter.drawText(rect.adjusted(14, 0, -14, 0), Qt::AlignCenter | Qt::TextSingleLine, title);
    }
    painter.restore();
}

void VDButton::paintHistory(QPainter& painter, const QRectF& circle, const KitEnvironment& env)
{
    // A small glass disc: the thin material, a white rim and a short drop shadow, lit by the hover lift.
    paintShadow(painter, circle, 15, {black(0.28), 3, 1.5});
    paintLayers(painter, roundedPath(circle, 15), {{MaterialLayer{SystemMaterial::ultraThin}}}, env.dark);
    paintInnerBorder(painter, circle, 15, {1, white(0.16), 0}, env.dark);
    const HoverLiftLook lift = drawnLiftLook();
    if (lift.wash > 0) painter.fillPath(roundedPath(circle, 15), toQColor(tint(env.dark, lift.wash)));
    if (lift.rim > 0) paintInnerBorder(painter, circle, 15, {0.75, tint(env.dark, lift.rim), 0}, env.dark);
    const double side = 10.5 / kContentScale * 1.1;
    symbolGlyph(painter, symbol_, QRectF(circle.center() - QPointF(side / 2, side / 2), QSizeF(side, side)), Qt::white);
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
    if (hits(event->position())) click();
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
