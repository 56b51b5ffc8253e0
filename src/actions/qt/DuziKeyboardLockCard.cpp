/*
 * Draws the lock card and turns pointer input into two animated values: how far the padlock is
 * open and how strongly the Unlock pill is hovered. The settle timer, hover changes and the press
 * each edit state_ and then call stateChanged(), which swings openness_ towards the value that
 * state asks for. paintEvent() only reads these values and the layout, which is measured once in
 * the constructor. Pressing Unlock is final for a card: no path here clears the unlocking state,
 * so the callback runs at most once.
 */
#include "actions/qt/DuziKeyboardLockCard.h"

#include "actions/qt/DuziPillButtonStyles.h"
#include "actions/qt/DuziZararIruzCardPaint.h"
#include "actions/qt/DuziZararIruzKeyboardPainter.h"

#include "kit/HoverLooks.h"
#include "kit/qt/KitAnimator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace vorn {

namespace {

constexpr double kSettleDelayMs = 250;

// These three fonts serve both measuredLayout() and paintEvent(); a font changed in only one of
// them would make the text overflow or float in its measured rectangle.
QFont titleFont(const QWidget* w) { return duziCardFont(w, 30, 600, -1.4); }
QFont subtitleFont(const QWidget* w) { return duziCardFont(w, 14, 400); }
QFont footnoteFont(const QWidget* w) { return duziCardFont(w, 12, 400); }

QRectF qrect(const DuziLockRect& r) { return {r.x, r.y, r.width, r.height}; }

} // namespace

// Measures each text wrapped at its column width (360, or 320 for the footnote) and lets the
// heights decide the positions. It is static, so the layout can be had without a card; the widget
// only supplies the font context.
DuziLockCardLayout DuziKeyboardLockCard::measuredLayout(const QWidget* widget)
{
    DuziLockCardTextHeights heights;
    heights.title = duziTextHeight(widget, titleFont(widget), DuziLockCardTexts::lockTitle, 360);
    heights.subtitle = duziTextHeight(widget, subtitleFont(widget), DuziLockCardTexts::lockSubtitle, 360);
    heights.footnote = duziTextHeight(widget, footnoteFont(widget), DuziLockCardTexts::footnote, 320);
    return DuziLockCardLayout::lockCard(heights);
}

DuziKeyboardLockCard::DuziKeyboardLockCard(std::function<void()> onUnlock, QWidget* parent)
    : KitWidget(parent), onUnlock_(std::move(onUnlock))
{
    layout_ = measuredLayout(this);
    // Rounded up, so that a fractional layout loses nothing at its right or bottom edge: 420.3
    // becomes 421.
    setFixedSize(static_cast<int>(std::ceil(layout_.viewWidth)), static_cast<int>(std::ceil(layout_.viewHeight)));
    // Without tracking, move events would come only while a button is held, and the hover would
    // not follow a free pointer.
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Keyboard locked"));
    // A spring-like swing of the shackle: quick, with a small overshoot.
    spring_.setDuration(420);
    // OutBack runs past its end value before coming back, so openness_ can briefly leave the range
    // between its start and its target.
    spring_.setEasingCurve(QEasingCurve(QEasingCurve::OutBack));
    connect(&spring_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        openness_ = value.toDouble();
        update();
    });
}

void DuziKeyboardLockCard::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    // Only the first show starts the delay; hiding and showing the card again does not make it
    // settle anew.
    if (settleScheduled_) return;
    settleScheduled_ = true;
    QPointer<DuziKeyboardLockCard> self(this);
    QTimer::singleShot(static_cast<int>(kSettleDelayMs), this, [self] {
        if (!self) return;
        self->state_.settled = true;
        self->stateChanged();
    });
}

// Brings the spring in line with state_. A swing already heading for the target is left alone, a
// resting padlock at the target only repaints, and any other case starts a new swing from the
// openness shown now, so a change of mind halfway does not jump.
void DuziKeyboardLockCard::stateChanged()
{
    const double target = duziLockCardOpenness(state_);
    if (spring_.state() == QAbstractAnimation::Running && spring_.endValue().toDouble() == target) return;
    if (spring_.state() != QAbstractAnimation::Running && openness_ == target) {
        update();
        return;
    }
    spring_.stop();
    spring_.setStartValue(openness_);
    spring_.setEndValue(target);
    spring_.start();
    update();
}

// The capsule test works in the pill's own coordinates: with the pill at x = 100, a pointer at x =
// 130 is tested as 30.
bool DuziKeyboardLockCard::insideCapsule(QPointF point) const
{
    const auto& pill = layout_.primaryButton;
    return duziUnlockCapsuleContains(point.x() - pill.x, point.y() - pill.y);
}

// Feeds both the eased dimming of the pill and the padlock's state. Moves that do not cross the
// capsule's edge return early, or each of them would restart the easing.
void DuziKeyboardLockCard::setHovered(bool hovered)
{
    if (state_.unlockHovered == hovered) return;
    state_.unlockHovered = hovered;
    KitAnimator& driver = animator();
    unlockHover_.set(hovered ? 1.0 : 0.0, driver.now(), Transaction::animated(Animation::easeOut(kHoverSeconds)));
    driver.run([this](double now) { return unlockHover_.isAnimating(now); });
    stateChanged();
}

double DuziKeyboardLockCard::unlockHover() const { return unlockHover_.value(animator().now()); }

void DuziKeyboardLockCard::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(insideCapsule(event->position()));
}

void DuziKeyboardLockCard::leaveEvent(QEvent* event)
{
    KitWidget::leaveEvent(event);
    setHovered(false);
}

void DuziKeyboardLockCard::mousePressEvent(QMouseEvent* event)
{
    // The unlocking check turns away a second press while the card is still on screen, for
    // instance during its fade-out.
    if (event->button() != Qt::LeftButton || !insideCapsule(event->position()) || state_.unlocking) return;
    unlockPressed_ = true;
    state_.unlocking = true;
    stateChanged();
    // Called last, once the state is updated; nothing after it touches the card.
    if (onUnlock_) onUnlock_();
}

void DuziKeyboardLockCard::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    const auto colours = DuziLockCardColours::forScheme(env.dark);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintZararIruzCardGlass(painter, layout_.card, env);

    paintZararIruzKeyboard(painter, QPointF(layout_.keyboard.x, layout_.keyboard.y), DuziKeyboardPicture{}, openness_,
                           env.dark);

    const QRectF title = qrect(layout_.title);
    QLinearGradient gradient(title.topLeft(), title.bottomLeft());
    gradient.setColorAt(0, duziGreyColour(colours.titleTop));
    gradient.setColorAt(1, duziGreyColour(colours.titleBottom));
    painter.setFont(titleFont(this));
    // A pen with a gradient brush colours the glyphs from the top of the title's rectangle to its
    // bottom.
    painter.setPen(QPen(QBrush(gradient), 1));
    painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, DuziLockCardTexts::lockTitle);

    painter.setPen(duziGreyColour(colours.secondaryText));
    painter.setFont(subtitleFont(this));
    painter.drawText(qrect(layout_.subtitle), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     DuziLockCardTexts::lockSubtitle);

    // The Unlock pill in its style: pressed, then dimmed with the eased hover of its capsule.
    const double hover = unlockHover_.value(animator().now());
    // Press and hover multiply: pressed and fully hovered gives an opacity of 0.8 × 0.9 = 0.72, at
    // a scale of 0.99.
    const DuziPillPose pose = duziUnlockPillStyle(unlockPressed_, hover, isEnabled());
    painter.save();
    const QRectF pill = qrect(layout_.primaryButton);
    painter.setOpacity(pose.opacity);
    // Moving the origin to the pill's centre and back makes it shrink in place; scaling alone
    // would also shift it towards the widget's corner.
    painter.translate(pill.center());
    painter.scale(pose.scale, pose.scale);
    painter.translate(-pill.center());
    paintDuziPillLabel(painter, this, pill, DuziLockCardTexts::unlock, hover, env.dark);
    painter.restore();

    painter.setPen(duziGreyColour(colours.secondaryText));
    painter.setFont(footnoteFont(this));
    painter.drawText(qrect(layout_.footnote), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     DuziLockCardTexts::footnote);
}

} // namespace vorn
