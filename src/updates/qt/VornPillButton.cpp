#include "updates/qt/VornPillButton.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/KitPainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace vorn {

namespace {

constexpr double kMargin = 6; // room for the shadow

} // namespace

VornPillButton::VornPillButton(QString title, bool primary, bool accent, QWidget* parent)
    : VornHoverButton(parent), title_(std::move(title)), look_(pillLookOf(primary, accent))
{
    setAccessibleName(title_);
    setFixedSize(sizeHint());
}

QFont VornPillButton::titleFont() const
{
    return kitFont(this, shownAs(12), 500);
}

QSize VornPillButton::sizeHint() const
{
    const double text = QFontMetricsF(titleFont()).horizontalAdvance(title_);
    return pixels(std::ceil(text) + 26 + 2 * kMargin, kHeight + 2 * kMargin);
}

void VornPillButton::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    const VornPillButtonLook look = pillButtonLook(look_, hover());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    painter.setOpacity(pillButtonOpacity(active()));
    const QSizeF size = contentSize();
    const QRectF pill(kMargin, kMargin, size.width() - 2 * kMargin, kHeight);
    const double radius = kHeight / 2;
    const Rgba ink = primaryInk(env.dark);
    // Paper: the text background, white in light and near black in dark.
    const Rgba paper = env.dark ? grey(30) : white();
    Rgba text = ink;
    switch (look_) {
    case VornPillLook::accent:
        paintShadow(painter, pill, radius, {withOpacity(ink, look.shadowOpacity), look.shadowRadius, look.shadowOffset});
        painter.fillPath(roundedPath(pill, radius), QBrush([&] {
                             QLinearGradient fill(pill.topLeft(), pill.bottomLeft());
                             fill.setColorAt(0, toQColor(ink, look.fillTop));
                             fill.setColorAt(1, toQColor(ink, 0.78 * look.fillBottom));
                             return fill;
                         }()));
        paintInnerBorder(painter, pill, radius, {look.borderWidth, withOpacity(paper, look.borderOpacity), 0}, env.dark);
        text = paper;
        break;
    case VornPillLook::primary:
        paintShadow(painter, pill, radius, {white(look.shadowOpacity), look.shadowRadius, look.shadowOffset});
        painter.fillPath(roundedPath(pill, radius), toQColor(ink, look.fillTop));
        text = paper;
        break;
    case VornPillLook::plain:
        paintShadow(painter, pill, radius, {black(look.shadowOpacity), look.shadowRadius, look.shadowOffset});
        paintLayers(painter, roundedPath(pill, radius), {{MaterialLayer{SystemMaterial::ultraThin}}}, env.dark);
        painter.fillPath(roundedPath(pill, radius), toQColor(ink, look.fillTop));
        paintInnerBorder(painter, pill, radius, {look.borderWidth, withOpacity(ink, look.borderOpacity), 0}, env.dark);
        break;
    }
    if (pressDarkening() > 0) painter.fillPath(roundedPath(pill, radius), QColor::fromRgbF(0, 0, 0, float(pressDarkening())));
    painter.setFont(titleFont());
    painter.setPen(toQColor(text));
    painter.drawText(pill, Qt::AlignCenter | Qt::TextSingleLine, title_);
}

} // namespace vorn
