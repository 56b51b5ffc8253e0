#include "updates/qt/VornIconButton.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "updates/qt/VornUpdateSymbols.h"
#include "updates/VornUpdateControlsLook.h"

#include <QPainter>

namespace vorn {

VornIconButton::VornIconButton(QString symbol, std::optional<QString> hoverSymbol, QString label, QWidget* parent)
    : VornHoverButton(parent), symbol_(std::move(symbol)), hoverSymbol_(std::move(hoverSymbol))
{
    setAccessibleName(label);
    setToolTip(label);
    setFixedSize(sizeHint());
}

QSize VornIconButton::sizeHint() const
{
    return pixels(kSide + 4, kSide + 4); // room for the shadow
}

double VornIconButton::turns() const
{
    return turns_.value(animator().now());
}

double VornIconButton::rotation() const
{
    return iconButtonRotation(turns(), hover(), symbol_.toStdString());
}

void VornIconButton::clicked()
{
    if (symbol_ != "arrow.clockwise") return;
    const double now = animator().now();
    turns_.set(turns_.target() + 1, now, Transaction::animated(Animation::easeInOut(0.6)));
    animator().run([this](double at) { return turns_.isAnimating(at); });
}

void VornIconButton::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    const double h = hover();
    const VornIconButtonLook look = iconButtonLook(h, hoverSymbol_.has_value());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    painter.setOpacity(iconButtonOpacity(active()));
    const QRectF circle(2, 1, kSide, kSide);
    const Rgba ink = primaryInk(env.dark);
    paintShadow(painter, circle, kSide / 2, {black(0.08), 2, 1});
    paintLayers(painter, roundedPath(circle, kSide / 2), {{MaterialLayer{SystemMaterial::ultraThin}}}, env.dark);
    painter.fillPath(roundedPath(circle, kSide / 2), toQColor(ink, look.fillOpacity));
    paintInnerBorder(painter, circle, kSide / 2,
                     {1, verticalGradient({withOpacity(ink, look.borderTop), withOpacity(ink, look.borderBottom)}), 0}, env.dark);
    if (pressDarkening() > 0) painter.fillPath(roundedPath(circle, kSide / 2), QColor::fromRgbF(0, 0, 0, float(pressDarkening())));

    painter.translate(circle.center());
    painter.rotate(rotation());
    const double glyph = 11 / kContentScale;
    const QRectF box(-glyph / 2, -glyph / 2, glyph, glyph);
    const double inkOpacity = look.inkOpacity;
    if (look.symbolOpacity > 0) updateSymbol(painter, symbol_, box, toQColor(ink, inkOpacity * look.symbolOpacity));
    if (hoverSymbol_ && look.symbolOpacity < 1)
        updateSymbol(painter, *hoverSymbol_, box, toQColor(ink, inkOpacity * (1 - look.symbolOpacity)));
}

} // namespace vorn
