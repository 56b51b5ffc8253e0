/*
 * Draws the counter and turns a click into a step by where it lands. Drawing, size and click zones
 * share the same padding and button size, so glyphs and zones stay aligned in both the normal and
 * the compact form. The number lives behind the binding and, unless a caller's text replaces it,
 * is read anew whenever it is drawn or measured.
 */
#include "settings/kit/qt/DuziCountStepper.h"

#include "settings/kit/ContentScale.h"
#include "settings/kit/KitColour.h"
#include "settings/kit/SurfacePaint.h"
#include "settings/kit/qt/KitPainter.h"
#include "settings/kit/qt/KitSymbols.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace vorn {

DuziCountStepper::DuziCountStepper(Binding<int> value, int lower, int upper, QWidget* parent)
    : KitWidget(parent), value_(std::move(value)), rules_{lower, upper, false}
{
    // sizeHint() measures the shown text and so reads value_, which the initialiser list has
    // already set.
    setFixedSize(sizeHint());
}

void DuziCountStepper::setLocked(bool locked)
{
    rules_.locked = locked;
    // The attribute lets clicks fall through to the widget behind; rules_.locked drives the
    // dimming and the check in mouseReleaseEvent().
    setAttribute(Qt::WA_TransparentForMouseEvents, locked);
    update();
}

void DuziCountStepper::setCompact(bool compact)
{
    compact_ = compact;
    setFixedSize(sizeHint());
    update();
}

// Replaces the number on display only: steps still change value_, and std::nullopt brings the
// number back.
void DuziCountStepper::setValueText(std::optional<QString> text)
{
    valueText_ = std::move(text);
    update();
}

void DuziCountStepper::step(int delta)
{
    rules_.step(value_, delta);
    update();
}

QString DuziCountStepper::shownText() const
{
    return valueText_ ? *valueText_ : QString::number(value_.get());
}

double DuziCountStepper::readingWidth() const
{
    const QFontMetricsF metrics(kitFont(this, shownAs(compact_ ? 11.5 : 12), 500), this);
    // The floor of 52 gives short numbers such as 7 and 12 the same width; the compact form hugs
    // its text.
    return std::max(compact_ ? 0.0 : 52.0, metrics.horizontalAdvance(shownText()));
}

QSize DuziCountStepper::sizeHint() const
{
    const double spacing = compact_ ? 0 : 2;
    // A short number in the normal form gives 6 + 48 + 4 + 52 = 110 wide.
    return pixels(2 * padding() + 2 * buttonSize() + 2 * spacing + readingWidth(), 30);
}

void DuziCountStepper::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || rules_.locked || !isEnabled()) return event->ignore();
    const double x = toContent(event->position().x());
    // The outer padding belongs to the buttons: at a width of 110, x below 27 steps down, above 83
    // steps up, and between them nothing happens.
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
    paintSurface(painter, rect, rect.height() / 2, surfacePaint(VDRole::field, env.material, env.dark), env.dark);
    const double b = buttonSize(), top = (rect.height() - b) / 2;
    const QColor symbol = toQColor(secondaryInk(env.dark), 0.9);
    painter.setOpacity(rules_.locked ? 0.3 : 1);
    paintKitSymbol(painter, KitSymbol::minus, QRectF(padding(), top, b, b).adjusted(b * 0.3, b * 0.3, -b * 0.3, -b * 0.3), symbol, 1.4);
    paintKitSymbol(painter, KitSymbol::plus, QRectF(rect.width() - padding() - b, top, b, b).adjusted(b * 0.3, b * 0.3, -b * 0.3, -b * 0.3),
                   symbol, 1.4);
    painter.setOpacity(1); // the value stays at full opacity when locked
    painter.setFont(kitFont(this, shownAs(compact_ ? 11.5 : 12), 500));
    painter.setPen(toQColor(primaryInk(env.dark)));
    painter.drawText(rect.adjusted(padding() + b, 0, -padding() - b, 0), Qt::AlignCenter | Qt::TextSingleLine, shownText());
}

} // namespace vorn
