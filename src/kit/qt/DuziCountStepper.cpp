#include "kit/qt/DuziCountStepper.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

DuziCountStepper::DuziCountStepper(Binding<int> value, int lower, int upper, QWidget* parent)
    : KitWidget(parent), value_(std::move(value)), rules_{lower, upper, false}
{
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    applySize();
}

bool DuziCountStepper::keyMove(int dx, int dy)
{
    const int delta = dx != 0 ? dx : -dy;
    if (!rules_.locked) step(delta);
    return true;
}

KitAccessibleFacts DuziCountStepper::accessibleFacts() const
{
    KitAccessibleFacts facts;
    facts.role = QAccessible::SpinBox;
    facts.value = QString::number(value_.get());
    const int v = value_.get();
    if (!rules_.plusEnabled(v) || !rules_.minusEnabled(v)) facts.description = QString::fromStdString(rules_.hint(false));
    facts.disabled = !isEnabled();
    facts.actions = {QAccessibleActionInterface::setFocusAction()};
    if (!rules_.locked)
        facts.actions = {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction(),
                         QAccessibleActionInterface::setFocusAction()};
    return facts;
}

void DuziCountStepper::accessibleAction(const QString& action)
{
    if (const int direction = adjustmentOf(action)) step(direction);
}

std::optional<KitAccessibleRange> DuziCountStepper::accessibleRange() const
{
    return KitAccessibleRange{static_cast<double>(value_.get()), static_cast<double>(rules_.lower),
                              static_cast<double>(rules_.upper), 1};
}

void DuziCountStepper::setAccessibleCurrent(double value)
{
    if (rules_.locked || !isEnabled()) return;
    // The difference of two values in the range can pass an int's bounds; the step pulls it back.
    const long long delta = std::llround(value) - static_cast<long long>(value_.get());
    step(static_cast<int>(std::clamp<long long>(delta, -2147483647LL, 2147483647LL)));
}

void DuziCountStepper::applySize()
{
    if (fillsWidth_) {
        setMinimumSize(sizeHint());
        setMaximumSize(QWIDGETSIZE_MAX, sizeHint().height());
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedSize(sizeHint());
    }
    updateGeometry();
}

void DuziCountStepper::setTitle(const QString& title)
{
    setAccessibleName(title);
}

void DuziCountStepper::setReadingWidth(std::optional<double> width)
{
    fixedReadingWidth_ = width;
    applySize();
    update();
}

void DuziCountStepper::setFillsWidth(bool fills)
{
    fillsWidth_ = fills;
    applySize();
    update();
}

void DuziCountStepper::setGlassPill(bool glass)
{
    glassPill_ = glass;
    update();
}

void DuziCountStepper::mouseMoveEvent(QMouseEvent* event)
{
    const double x = toContent(event->position().x());
    setHoveredButton(x < padding() + buttonSize() ? -1 : x > contentSize().width() - padding() - buttonSize() ? 1 : 0);
}

void DuziCountStepper::hoverChanged()
{
    if (!hovering()) setHoveredButton(0);
    update();
}

void DuziCountStepper::setHoveredButton(int button)
{
    if (button == hoveredButton_) return;
    hoveredButton_ = button;
    // The step buttons light up over 0.12 s.
    KitAnimator& driver = animator();
    const Transaction curve = Transaction::animated(Animation::easeOut(0.12));
    minusLight_.set(button == -1 ? 1.0 : 0.0, driver.now(), curve);
    plusLight_.set(button == 1 ? 1.0 : 0.0, driver.now(), curve);
    driver.run([this](double now) { return minusLight_.isAnimating(now) || plusLight_.isAnimating(now); });
}

void DuziCountStepper::setLocked(bool locked)
{
    rules_.locked = locked;
    setAttribute(Qt::WA_TransparentForMouseEvents, locked);
    update();
}

void DuziCountStepper::setCompact(bool compact)
{
    compact_ = compact;
    applySize();
    update();
}

void DuziCountStepper::setValueText(std::optional<QString> text)
{
    valueText_ = std::move(text);
    update();
}

void DuziCountStepper::step(int delta)
{
    const int before = value_.get();
    rules_.step(value_, delta);
    update();
    if (value_.get() != before) kitAccessibleValueChanged(this, value_.get());
}

QString DuziCountStepper::shownText() const
{
    return valueText_ ? *valueText_ : QString::number(value_.get());
}

double DuziCountStepper::readingWidth() const
{
    const QFontMetricsF metrics(kitFont(this, shownAs(compact_ ? 11.5 : 12), 500), this);
    return std::max(fixedReadingWidth_.value_or(compact_ ? 0.0 : 52.0), metrics.horizontalAdvance(shownText()));
}

QSize DuziCountStepper::sizeHint() const
{
    const double spacing = compact_ ? 0 : 2;
    return pixels(2 * padding() + 2 * buttonSize() + 2 * spacing + readingWidth(), 30);
}

void DuziCountStepper::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || rules_.locked || !isEnabled()) return event->ignore();
    const double x = toContent(event->position().x());
    if (x < padding() + buttonSize()) step(-1);
    else if (x > contentSize().width() - padding() - buttonSize()) step(+1);
}

void DuziCountStepper::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(QPointF(0, 0), contentSize());
    const double radius = rect.height() / 2;
    if (glassPill_) {
        // The thin material in a capsule with a white rim and a short shadow.
        paintShadow(painter, rect.adjusted(1, 1, -1, -1), radius, {black(0.28), 3, 1.5});
        paintLayers(painter, roundedPath(rect, radius), {{MaterialLayer{SystemMaterial::ultraThin}}}, env.dark);
        paintInnerBorder(painter, rect, radius, {1, white(0.16), 0}, env.dark);
    } else {
        paintSurface(painter, rect, radius, surfacePaint(VDRole::field, env.material, env.dark), env.dark);
    }
    const double b = buttonSize(), top = (rect.height() - b) / 2;
    const double now = animator().now();
    painter.setOpacity(rules_.locked ? 0.3 : 1);
    auto button = [&](KitSymbol symbol, double x, double light) {
        const QRectF face(x, top, b, b);
        if (light > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(toQColor(tint(env.dark, 0.12 * light)));
            painter.drawEllipse(face);
        }
        paintKitSymbol(painter, symbol, face.adjusted(b * 0.3, b * 0.3, -b * 0.3, -b * 0.3),
                       toQColor(secondaryInk(env.dark), 0.9 + 0.1 * light), 1.4);
    };
    button(KitSymbol::minus, padding(), minusLight_.value(now));
    button(KitSymbol::plus, rect.width() - padding() - b, plusLight_.value(now));
    painter.setOpacity(1); // the value stays at full opacity when locked
    painter.setFont(kitFont(this, shownAs(compact_ ? 11.5 : 12), 500));
    painter.setPen(toQColor(primaryInk(env.dark)));
    painter.drawText(rect.adjusted(padding() + b, 0, -padding() - b, 0), Qt::AlignCenter | Qt::TextSingleLine, shownText());
}

} // namespace vorn
