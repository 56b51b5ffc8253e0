#include "kit/qt/DuziAddGlyph.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"

#include <QPainter>

namespace vorn {

namespace {

constexpr double kSide = 36;
constexpr double kMargin = 10; // room for the glow (radius 8) and the 8% growth

} // namespace

DuziAddGlyph::DuziAddGlyph(bool dark, QWidget* parent) : KitWidget(parent), dark_(dark)
{
    setHoverSeconds(kAddGlyphHoverSeconds);
    resize(sizeHint());
}

QSize DuziAddGlyph::sizeHint() const
{
    return pixels(kSide + 2 * kMargin, kSide + 2 * kMargin);
}

void DuziAddGlyph::setDark(bool dark)
{
    dark_ = dark;
    update();
}

void DuziAddGlyph::paintEvent(QPaintEvent*)
{
    const double t = hoverAmount();
    const AddGlyphLook rest = addGlyphLook(dark_, false);
    const AddGlyphLook lit = addGlyphLook(dark_, true);
    const double scale = rest.scale + (lit.scale - rest.scale) * t;
    const double glow = rest.glow + (lit.glow - rest.glow) * t;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QPointF centre(contentSize().width() / 2, contentSize().height() / 2);
    painter.translate(centre);
    painter.scale(scale, scale);
    const QRectF disc(-kSide / 2, -kSide / 2, kSide, kSide);
    if (glow > 0) paintShadow(painter, disc, kSide / 2, {withOpacity(rest.disc, glow), 8, 0});
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(rest.disc));
    painter.drawEllipse(disc);
    // The plus of a 14-point bold symbol: about 11 points across with a 2-point stroke.
    const double arm = 14 * 0.8;
    paintKitSymbol(painter, KitSymbol::plus, QRectF(-arm / 2, -arm / 2, arm, arm), toQColor(rest.plus), 2.2);
}

} // namespace vorn
