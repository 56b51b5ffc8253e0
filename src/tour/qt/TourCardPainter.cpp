/*
 * Measures and paints the tour card: glass, counter, tile with symbol, numeral, texts, progress
 * bars and buttons. TourCardPainter first turns a model into a geometry, and its paint functions
 * then draw from that same geometry, so positions are worked out in one place. TourCardLayer keeps
 * one part as a picture and repaints it only when its key of numbers changes. TourCardPicture
 * joins the two for animation: it holds layers for glass, still parts, texts and tail, draws a
 * resting card as a single image, and paints the symbol live on top. The text layer has to be
 * prepared before either way of drawing the card uses it.
 */
#include "tour/qt/TourCardPainter.h"

#include "kit/ContentScale.h"
#include "kit/HoverLooks.h"
#include "kit/KitColour.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/KitWidget.h"
#include "kit/qt/VornRunArrow.h"
#include "toolkit/render/BrandMark.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace vorn {

namespace {

constexpr double kPadSide = 26;
constexpr double kPadTop = 22;
constexpr double kPadBottom = 24;
constexpr double kRowSpacing = 14;
constexpr double kTile = 54;
constexpr double kButtonHeight = 46;
constexpr double kBodyLeading = 4;
// The width left for content between the side paddings. Right-aligned items end at kPadSide +
// kInner.
constexpr double kInner = TourCardPainter::kWidth - 2 * kPadSide;

// Tracking is absolute spacing added after each character, so a negative value tightens the text.
// Zero leaves the font's own spacing untouched.
QFont font(const QPaintDevice* device, double shown, int weight, double tracking = 0)
{
    QFont f = kitFont(device, shownAs(shown), weight);
    if (tracking != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return f;
}

QFont counterFont(const QPaintDevice* d, int weight = 400) { return font(d, 12.5, weight); }
QFont kickerFont(const QPaintDevice* d) { return font(d, 12.5, 500); }
QFont titleFont(const QPaintDevice* d) { return font(d, 30, 600, -1.5); }
QFont bodyFont(const QPaintDevice* d) { return font(d, 14, 400, -0.15); }
QFont numeralFont(const QPaintDevice* d) { return font(d, 76, 600, -5); }
QFont buttonFont(const QPaintDevice* d) { return font(d, 15, 600); }

// How far the numeral's digits rise above their baseline: the font's cap height (the figures are
// lining), or the ink of a zero where the font gives none.
double numeralRise(const QFontMetricsF& metrics)
{
    const double cap = metrics.capHeight();
    // Text rectangles are measured from the baseline with y growing downwards, so the top of a
    // digit is negative and is negated to give a height.
    return cap > 0 ? cap : -metrics.tightBoundingRect(QStringLiteral("0")).top();
}

// Lays out wrapped text; the height it takes, and draws it when a painter is given.
double wrapped(QPainter* painter, const QString& text, const QFont& f, double width, double leading, QPointF at)
{
    // Measuring and drawing share this one routine, so the heights stored by measure match what
    // paintText draws. The layout brings its own font but takes its colour from the painter's pen,
    // which the caller sets first.
    QTextLayout layout(text, f);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    bool first = true;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width decides how many words the line takes, and thus where the next line starts and
        // how high this one is. It has to be set before the height is read.
        line.setLineWidth(width);
        if (!first) y += leading;
        first = false;
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    if (painter) layout.draw(painter, at);
    return y;
}

QColor colour(const Rgba& c, double opacity = 1)
{
    return toQColor(c, opacity);
}

QPainterPath capsule(const QRectF& rect)
{
    return roundedPath(rect, rect.height() / 2);
}

} // namespace

// Walks down the card with y as the running top edge and records where each row starts; the final
// y is the card's height. The paint functions repeat some of these distances (the 8 between texts,
// the button paddings), so a change here needs the same change there. Without Skip its rectangle
// stays empty.
TourCardGeometry TourCardPainter::measure(const TourCardModel& model, const QPaintDevice* device)
{
    TourCardGeometry g;
    double y = kPadTop;
    const double headerHeight = QFontMetricsF(counterFont(device)).height();
    if (model.showsSkip) {
        const double skipWidth = QFontMetricsF(font(device, 12.5, 500)).horizontalAdvance("Skip");
        // A wider hit area than the word: a small target is easy to miss.
        g.skip = QRectF(kPadSide + kInner - skipWidth - 8, y - 6, skipWidth + 16, headerHeight + 12);
    }
    y += headerHeight + kRowSpacing;
    g.tileTop = y;
    g.tile = QRectF(kPadSide, y, kTile, kTile);
    const double numeralHeight = numeralRise(QFontMetricsF(numeralFont(device)));
    // The numeral starts 4 above the tile, so only its height less 4 counts below the row's top.
    // With a height of 60 the row takes 56; with 54 it would need 50 and the tile's 54 wins.
    y += std::max(kTile, numeralHeight - 4) + kRowSpacing;
    g.textTop = y;
    g.kickerHeight = QFontMetricsF(kickerFont(device)).height();
    g.titleHeight = wrapped(nullptr, qs(model.title), titleFont(device), kInner, 0, {});
    g.bodyHeight = wrapped(nullptr, qs(model.body), bodyFont(device), kInner, kBodyLeading, {});
    // Kicker, title and body with 8 between them, in the order paintText steps through them.
    y += g.kickerHeight + 8 + g.titleHeight + 8 + g.bodyHeight + kRowSpacing;
    g.barsTop = y;
    y += 2.5 + kRowSpacing;
    g.buttonsTop = y;
    const QFontMetricsF buttons(buttonFont(device));
    const double backWidth = 28 + buttons.horizontalAdvance("Back") + 28;
    // Left padding 24, the title, a gap of 14, the arrow's disc of 36 and 5 to its right. The disc
    // thus has the same 5 on its right as above and below it, since (46 - 36) / 2 = 5. A longer
    // title grows the button to the left, because its right edge is fixed.
    const double nextWidth = 24 + buttons.horizontalAdvance(qs(model.nextTitle)) + 14 + 36 + 5;
    g.back = QRectF(kPadSide, y, backWidth, kButtonHeight);
    g.next = QRectF(kPadSide + kInner - nextWidth, y, nextWidth, kButtonHeight);
    y += kButtonHeight + kPadBottom;
    g.size = QSizeF(kWidth, y);
    return g;
}

// Draws the whole card straight onto the painter with no kept pictures, back to front: the glass
// must come first because the rest lies on it. The Back button's hover is not part of it.
void TourCardPainter::paint(QPainter& painter, const TourCardModel& model, const TourCardGeometry& g, int shownStep,
                            double reveal, double nextHover, const KitEnvironment& environment)
{
    paintGlass(painter, g.size, environment);
    paintStill(painter, model, g, environment);
    paintText(painter, model, g, environment);
    paintMoving(painter, model, g, shownStep, reveal, nextHover, environment);
}

// Takes a bare size instead of a geometry, so the glass can be drawn at a height that is still
// moving towards the measured one.
void TourCardPainter::paintGlass(QPainter& painter, QSizeF size, const KitEnvironment& environment)
{
    const TourCardColours c = TourCardColours::of(environment.dark);
    const QRectF box(QPointF(0, 0), size);
    painter.setRenderHint(QPainter::Antialiasing);
    paintShadow(painter, box, kRadius, KitShadow{c.cardShadow, 30, 14});
    paintFloatingGlass(painter, box, kRadius, VornBacking::behindWindow, environment);
}

// Draws what stays the same while a step is shown, so that it can be kept as a picture. Symbol,
// Next and the Back hover change within a step and have their own functions; the texts are apart
// because they slide.
void TourCardPainter::paintStill(QPainter& painter, const TourCardModel& model, const TourCardGeometry& g,
                                 const KitEnvironment& environment)
{
    const bool dark = environment.dark;
    const TourCardColours c = TourCardColours::of(dark);
    const QPaintDevice* device = painter.device();
    painter.setRenderHint(QPainter::Antialiasing);

    // Header: the counter and Skip.
    const QFontMetricsF counterMetrics(counterFont(device));
    const double baseline = kPadTop + counterMetrics.ascent();
    painter.setFont(counterFont(device, 600));
    painter.setPen(colour(c.primary));
    painter.drawText(QPointF(kPadSide, baseline), qs(model.counterNumber));
    // Measured in the heavier weight the number was drawn in, so that the rest of the counter
    // starts exactly where the number ends.
    const double numberWidth = QFontMetricsF(counterFont(device, 600)).horizontalAdvance(qs(model.counterNumber));
    painter.setFont(counterFont(device));
    painter.setPen(colour(c.secondary));
    painter.drawText(QPointF(kPadSide + numberWidth, baseline), qs(model.counterRest));
    if (model.showsSkip) {
        painter.setFont(font(device, 12.5, 500));
        const double width = QFontMetricsF(painter.font()).horizontalAdvance("Skip");
        // The word itself ends at the content's right edge, while its hit area in the geometry
        // reaches 8 further on both sides. It is drawn with the pen left from the rest of the
        // counter.
        painter.drawText(QPointF(kPadSide + kInner - width, baseline), "Skip");
    }

    // The tile with the step's symbol, and the numeral.
    const QRectF tile = g.tile;
    paintShadow(painter, tile, 17, KitShadow{c.tileShadow, 8, 0});
    QLinearGradient tileFill(tile.topLeft(), tile.bottomLeft());
    tileFill.setColorAt(0, colour(c.tileTop));
    tileFill.setColorAt(1, colour(c.tileBottom));
    const QPainterPath tileShape = roundedPath(tile, 17);
    painter.fillPath(tileShape, tileFill);
    if (c.tileBorder.alpha > 0) {
        painter.setPen(QPen(colour(c.tileBorder), 1));
        // Half a unit inside the tile, with the radius cut from 17 to 16.5 to match, so the 1 wide
        // line stays within the tile's edge.
        painter.drawPath(roundedPath(tile.adjusted(0.5, 0.5, -0.5, -0.5), 16.5));
    }
    painter.setFont(numeralFont(device));
    const QFontMetricsF numeralMetrics(painter.font());
    const double numeralWidth = numeralMetrics.horizontalAdvance(qs(model.numeral));
    const double numeralTop = g.tileTop - 4;
    // The digits' tops, not the font's ascent, sit at the row's top; the gradient spans the line.
    const double rise = numeralRise(numeralMetrics);
    // Text is placed by its baseline, so the rise is added to the wanted top. With a rise of 54
    // the baseline lies at tileTop - 4 + 54, which is 50 below the tile's top.
    const double numeralBaseline = numeralTop + rise;
    QLinearGradient numeralFill(QPointF(0, numeralBaseline - numeralMetrics.ascent()),
                                QPointF(0, numeralBaseline + numeralMetrics.descent()));
    numeralFill.setColorAt(0, colour(c.numeralTop));
    numeralFill.setColorAt(1, colour(c.numeralBottom));
    QPainterPath numeral;
    numeral.addText(QPointF(kPadSide + kInner - numeralWidth, numeralBaseline), painter.font(), qs(model.numeral));
    painter.fillPath(numeral, numeralFill);

    // Progress bars.
    const int count = static_cast<int>(model.bars.size());
    if (count > 0) {
        // The bars share the width left after the gaps of 4. If kInner were 316 with 4 bars, each
        // would be (316 - 12) / 4 = 76 wide, and the last would end exactly at the content's right
        // edge. The check above keeps an empty list from dividing by zero.
        const double barWidth = (kInner - 4.0 * (count - 1)) / count;
        for (int i = 0; i < count; ++i)
            painter.fillPath(capsule(QRectF(kPadSide + i * (barWidth + 4), g.barsTop, barWidth, 2.5)),
                             colour(c.primary, model.bars[static_cast<std::size_t>(i)]));
    }

    // Back and Next.
    QLinearGradient backFill(g.back.topLeft(), g.back.bottomLeft());
    backFill.setColorAt(0, colour(c.backTop));
    backFill.setColorAt(1, colour(c.backBottom));
    painter.fillPath(capsule(g.back), backFill);
    painter.setPen(QPen(colour(c.backBorder), 1));
    painter.drawPath(capsule(g.back.adjusted(0.5, 0.5, -0.5, -0.5)));
    painter.setFont(buttonFont(device));
    const QFontMetricsF buttonMetrics(painter.font());
    // Centres the line by its ascent and descent. With 14 and 4 the baseline lies 5 below the
    // middle, so the text reaches 9 up and 9 down.
    const double textY = g.back.center().y() + (buttonMetrics.ascent() - buttonMetrics.descent()) / 2;
    // Only the word fades with backOpacity; the button's face and border keep their strength.
    painter.setPen(colour(c.primary, model.backOpacity));
    painter.drawText(QPointF(g.back.left() + 28, textY), "Back");
}

// Steps down from textTop by the stored heights instead of measuring again. The geometry must
// therefore come from the same model, or the rows would overlap or drift apart.
void TourCardPainter::paintText(QPainter& painter, const TourCardModel& model, const TourCardGeometry& g,
                                const KitEnvironment& environment)
{
    const TourCardColours c = TourCardColours::of(environment.dark);
    const QPaintDevice* device = painter.device();
    painter.setRenderHint(QPainter::Antialiasing);
    double y = g.textTop;
    painter.setFont(kickerFont(device));
    painter.setPen(colour(c.secondary));
    painter.drawText(QPointF(kPadSide, y + QFontMetricsF(painter.font()).ascent()), qs(model.kicker));
    y += g.kickerHeight + 8;
    painter.setPen(colour(c.primary));
    wrapped(&painter, qs(model.title), titleFont(device), kInner, 0, QPointF(kPadSide, y));
    y += g.titleHeight + 8;
    painter.setPen(colour(c.secondary));
    wrapped(&painter, qs(model.body), bodyFont(device), kInner, kBodyLeading, QPointF(kPadSide, y));
}

QRectF TourCardPainter::textArea(const TourCardGeometry& g)
{
    const double slide = TourTextTransition::kShift;
    // Widened by the slide's distance on both sides, so a shifted copy is not cut at the sides.
    // The bottom lies halfway into the gap above the bars: the text ends 14 above them, the area 7
    // above.
    return QRectF(QPointF(kPadSide - slide, g.textTop - 4), QPointF(kPadSide + kInner + slide, g.barsTop - kRowSpacing / 2));
}

void TourCardPainter::paintMoving(QPainter& painter, const TourCardModel& model, const TourCardGeometry& g, int shownStep,
                                  double reveal, double nextHover, const KitEnvironment& environment)
{
    paintSymbol(painter, model, g, shownStep, reveal, environment);
    paintNext(painter, model, g, nextHover, environment);
}

void TourCardPainter::paintSymbol(QPainter& painter, const TourCardModel& model, const TourCardGeometry& g, int shownStep,
                                  double reveal, const KitEnvironment& environment)
{
    const TourCardColours c = TourCardColours::of(environment.dark);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = g.tile;
    // The pose depends on the step, on whether it is the last one, and on how far the reveal has
    // come, so the symbol has to be drawn anew while it arrives.
    const TourSymbolPose pose = tourSymbolPose(shownStep, model.isLast, reveal);
    painter.save();
    painter.translate(tile.center());
    painter.rotate(pose.rotation);
    // Applied after the rotation, so the offset runs along the turned axes, but before the scale,
    // so its length does not shrink or grow with the symbol.
    painter.translate(pose.offset.x, pose.offset.y);
    painter.scale(pose.scale, pose.scale);
    // Multiplied into the painter's opacity rather than replacing it, so a fade set by the caller
    // still holds. The same is done for Next and for the sliding texts.
    painter.setOpacity(painter.opacity() * pose.opacity);
    const bool mark = model.symbol == "circle.grid.cross.fill";
    const double side = mark ? 26 : 22;
    // Glyph renderers lay their picture out from the origin: the box starts there.
    painter.translate(-side / 2, -side / 2);
    const QRectF symbolBox(0, 0, side, side);
    const auto drawGlyph = [&](QPainter& on) {
        // The mark takes the tile's ink like every other step's symbol.
        if (!symbolGlyph(on, qs(model.symbol), symbolBox, colour(c.symbol)) && mark)
            paintBrandMark(on, symbolBox, colour(c.symbol));
    };
    drawGlyph(painter);
    if (pose.sheen) {
        // A thin bright band crosses the symbol while it arrives, added onto the glyph's own pixels
        // only: the band is cut to a copy of the glyph and that copy added to what is there.
        const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
        // The root of the determinant is the transform's scale whatever its rotation. At a scale
        // of 1.5 on a device ratio of 2 it gives 3, so a symbol of 22 gets a picture of 66 pixels
        // and stays sharp.
        const double scale = std::sqrt(std::abs(painter.transform().determinant())) * ratio;
        // At least one pixel, since a symbol scaled down to nothing would otherwise give a null
        // image that cannot be painted on.
        const int pixels = std::max(1, static_cast<int>(std::ceil(side * scale)));
        QImage flash(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it must be cleared before the glyph is blended
        // onto it.
        std::memset(flash.bits(), 0, static_cast<std::size_t>(flash.sizeInBytes()));
        {
            // The inner block ends this painter before the picture is drawn below.
            QPainter on(&flash);
            on.setRenderHint(QPainter::Antialiasing);
            on.scale(scale, scale);
            drawGlyph(on);
            // SourceIn keeps the band only where the glyph already has ink, and replaces the
            // glyph's colour with it. Beyond the band the gradient stays fully transparent, so the
            // rest of the glyph vanishes from this copy.
            on.setCompositionMode(QPainter::CompositionMode_SourceIn);
            // The band is 14 wide around this x. With a side of 22 and no offset it runs from 4 to
            // 18, brightest at 11.
            const double x = side / 2 + pose.sheenOffset;
            QLinearGradient band(QPointF(x - 7, 0), QPointF(x + 7, 0));
            band.setColorAt(0, QColor(255, 255, 255, 0));
            band.setColorAt(0.5, QColor(255, 255, 255, 230));
            band.setColorAt(1, QColor(255, 255, 255, 0));
            on.fillRect(symbolBox, band);
        }
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
        painter.drawImage(symbolBox, flash);
    }
    painter.restore();
}

void TourCardPainter::paintNext(QPainter& painter, const TourCardModel& model, const TourCardGeometry& g, double nextHover,
                                const KitEnvironment& environment)
{
    const TourCardColours c = TourCardColours::of(environment.dark);
    const QPaintDevice* device = painter.device();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(buttonFont(device));
    const QFontMetricsF buttonMetrics(painter.font());
    // Next takes its baseline from Back: measure gives both buttons the same top and height, so
    // the two titles line up.
    const double textY = g.back.center().y() + (buttonMetrics.ascent() - buttonMetrics.descent()) / 2;
    // The solid control's hover: the whole face dims a little.
    painter.save();
    const double lit = solidHoverOpacity(SolidHoverKind::solid, true, false, true);
    // Blends from full opacity to the hover's. If lit were 0.9, a half-way hover would give 1 -
    // 0.1 * 0.5 = 0.95. Title and arrow dim along with the face, until restore.
    painter.setOpacity(painter.opacity() * (1 + (lit - 1) * nextHover));
    painter.fillPath(capsule(g.next), colour(c.nextFill));
    painter.setPen(colour(c.nextTitle));
    painter.drawText(QPointF(g.next.left() + 24, textY), qs(model.nextTitle));
    const QRectF disc(g.next.right() - 5 - 36, g.next.center().y() - 18, 36, 36);
    paintRunArrow(painter, disc, nextHover, colour(c.arrowDisc), colour(c.arrowInk), 11);
    painter.restore();
}

void TourCardPainter::paintBackLift(QPainter& painter, const TourCardGeometry& g, double hover, const KitEnvironment& environment)
{
    // Written as a negation so that a NaN returns here as well as zero and negative values.
    if (!(hover > 0)) return;
    const HoverLiftLook rest = hoverLiftLook(false, false, false, true);
    const HoverLiftLook lit = hoverLiftLook(true, false, false, true);
    // Wash and rim each run in a straight line from the resting look to the hovered one, so the
    // lift can fade in and out with any hover between 0 and 1.
    const double wash = rest.wash + (lit.wash - rest.wash) * hover;
    const double rim = rest.rim + (lit.rim - rest.rim) * hover;
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = g.back.height() / 2;
    if (wash > 0) painter.fillPath(capsule(g.back), toQColor(tint(environment.dark, wash)));
    if (rim > 0) paintInnerBorder(painter, g.back, radius, {0.75, tint(environment.dark, rim), 0}, environment.dark);
}

// The tail is a rounded square turned by 45 degrees about its centre. Its side of 13 gives a
// diagonal of about 18.4, so it reaches at most about 9.2 from the centre.
void TourCardPainter::paintTail(QPainter& painter, QPointF centre, bool dark)
{
    const TourCardColours c = TourCardColours::of(dark);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    painter.rotate(45);
    const QRectF square(-6.5, -6.5, 13, 13);
    painter.fillPath(roundedPath(square, 2.5), colour(c.tailFill));
    painter.setPen(QPen(colour(c.tailBorder), 1));
    painter.drawPath(roundedPath(square.adjusted(0.5, 0.5, -0.5, -0.5), 2));
    painter.restore();
}

void TourCardLayer::draw(QPainter& painter, std::vector<double> key, QSizeF size, double scale,
                         const std::function<void(QPainter&)>& paint, double pad)
{
    prepare(std::move(key), size, scale, paint, pad);
    drawAgain(painter);
}

// Paints the picture only if the key differs from the last one. The key has to hold whatever the
// paint function, size, scale and pad depend on: nothing else is compared, so a value left out
// would leave an old picture showing.
void TourCardLayer::prepare(std::vector<double> key, QSizeF size, double scale, const std::function<void(QPainter&)>& paint,
                            double pad)
{
    if (key == key_ && !image_.isNull()) return;
    key_ = std::move(key);
    const QSize pixels(static_cast<int>(std::ceil((size.width() + 2 * pad) * scale)),
                       static_cast<int>(std::ceil((size.height() + 2 * pad) * scale)));
    image_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Cleared by hand: QImage::fill hands a picture this size to Qt's thread pool.
    std::memset(image_.bits(), 0, static_cast<std::size_t>(image_.sizeInBytes()));
    QPainter layer(&image_);
    layer.scale(scale, scale);
    layer.translate(pad, pad);
    paint(layer);
    // Worked out from the whole pixel count, not from the asked size, so one picture pixel still
    // covers one device pixel. A width of 100.3 at scale 2 without pad needs 200.6, gets 201
    // pixels and is placed 100.5 wide.
    placed_ = QRectF(-pad, -pad, pixels.width() / scale, pixels.height() / scale);
}

void TourCardLayer::drawAgain(QPainter& painter) const
{
    if (image_.isNull()) return;
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // The painter's transform leaves out the device pixel ratio, so it is added here to get real
    // device pixels.
    const QTransform toDevice = painter.transform() * QTransform::fromScale(ratio, ratio);
    const QRectF target = toDevice.mapRect(placed_);
    // A rotated or sheared painter, or a target more than half a pixel off the picture's size,
    // cannot be copied pixel for pixel. The picture is then drawn through the painter's transform
    // and resampled.
    if (toDevice.type() > QTransform::TxScale || std::abs(target.width() - image_.width()) > 0.5 ||
        std::abs(target.height() - image_.height()) > 0.5)
        return painter.drawImage(placed_, image_);
    // At the picture's own scale (every frame but the card's entrance): pixel for pixel, in bands
    // short enough that Qt blends them on this thread instead of waking its pool.
    constexpr int kBand = 32;
    const QPoint at(static_cast<int>(std::lround(target.left())), static_cast<int>(std::lround(target.top())));
    painter.save();
    // Cancels the device ratio, so that one unit is one device pixel for the bands below. A
    // picture 100 high goes out as bands of 32, 32, 32 and 4.
    painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    for (int y = 0; y < image_.height(); y += kBand)
        painter.drawImage(QPoint(at.x(), at.y() + y), image_, QRect(0, y, image_.width(), std::min(kBand, image_.height() - y)));
    painter.restore();
}

// Brings the layers up to date and draws the card, as one picture at rest or as separate layers
// while something moves. The painter is expected to carry the content scale already, because the
// pictures are made at that scale times the device ratio.
void TourCardPicture::paint(QPainter& painter, const TourCardModel& model, const TourCardGeometry& geometry, int shownStep,
                            double reveal, double nextHover, const KitEnvironment& environment, const TourCardMoment& moment)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const double scale = kContentScale * ratio;
    // The card sits on whole device pixels, so that its pictures and what is drawn live line up.
    const QTransform toDevice = painter.transform() * QTransform::fromScale(ratio, ratio);
    if (toDevice.type() <= QTransform::TxScale) {
        const QPointF at = toDevice.map(QPointF(0, 0));
        // The rounding is done in device pixels and divided back into the painter's units. An
        // origin at 100.4 with a scale of 2 moves by -0.4 / 2 = -0.2 and lands on 100. The shift
        // stays on the painter after this call.
        painter.translate((std::round(at.x()) - at.x()) / toDevice.m11(), (std::round(at.y()) - at.y()) / toDevice.m22());
    }
    // Appended to each key below, so that a change of theme, material, transparency or scale
    // repaints these pictures too.
    const std::vector<double> look{static_cast<double>(environment.dark), static_cast<double>(environment.material),
                                   environment.transparency, scale};
    const auto keyed = [&look](std::initializer_list<double> own) {
        std::vector<double> key(own);
        key.insert(key.end(), look.begin(), look.end());
        return key;
    };
    // A box height off the device's pixel grid paints nothing new.
    const double boxHeight = std::round(moment.boxHeight * scale) / scale;
    const QSizeF box(geometry.size.width(), boxHeight);
    const double step = static_cast<double>(shownStep);
    const std::vector<double> glassKey = keyed({box.width(), box.height()});
    // The step number stands in for the counter, symbol, numeral and bars. Should one of them come
    // to change within a step, it needs a place in this key.
    const std::vector<double> stillKey =
        keyed({step, static_cast<double>(model.backEnabled), geometry.size.width(), geometry.size.height()});
    const std::vector<double> textKey = keyed({step, geometry.size.width(), geometry.size.height()});
    const auto paintGlass = [&](QPainter& p) { TourCardPainter::paintGlass(p, box, environment); };
    const auto paintStill = [&](QPainter& p) { TourCardPainter::paintStill(p, model, geometry, environment); };
    const auto paintText = [&](QPainter& p) { TourCardPainter::paintText(p, model, geometry, environment); };

    // Swapping keeps the old text's picture without painting it again. Going from step 1 to 2 and
    // back also brings step 1's picture back into text_, where its key still matches if size and
    // look are unchanged. On the first step there is nothing to leave.
    if (shownStep != textStep_) {
        // The step's text that showed so far leaves while the new one arrives.
        if (textStep_ >= 0) std::swap(leavingText_, text_);
        textStep_ = shownStep;
    }
    // The text is kept up to date even while the card is drawn whole: it is what leaves on the next change.
    text_.prepare(textKey, geometry.size, scale, paintText);

    // At rest (the box at its height, no text sliding, Next not changing) the card is one picture:
    // every frame of a travelling spotlight draws it with a single image.
    const bool resting = !moment.text.running && std::abs(boxHeight - geometry.size.height()) * scale < 0.5 &&
                         (nextHover == 0 || nextHover == 1);
    // Half a device pixel counts as settled: at scale 2 a box 0.2 off is at rest (0.4), one 0.3
    // off is not (0.6). A hover between 0 and 1 is left out because it is part of the key and
    // would repaint the whole card each frame.
    if (resting) {
        std::vector<double> key = glassKey;
        key.insert(key.end(), stillKey.begin(), stillKey.end());
        key.push_back(nextHover);
        // Keys hold only numbers, so the title goes in as a hash. It belongs here because this
        // picture, unlike the still one, includes Next.
        key.push_back(static_cast<double>(std::hash<std::string>{}(model.nextTitle)));
        whole_.draw(painter, std::move(key), geometry.size, scale, [&](QPainter& p) {
            paintGlass(p);
            paintStill(p);
            text_.drawAgain(p);
            TourCardPainter::paintNext(p, model, geometry, nextHover, environment);
        });
        // Reveal and the Back hover are not in the key, so symbol and lift are drawn live over the
        // picture.
        TourCardPainter::paintSymbol(painter, model, geometry, shownStep, reveal, environment);
        if (model.backEnabled) TourCardPainter::paintBackLift(painter, geometry, moment.backHover, environment);
        return;
    }

    // Only the glass follows the moving box height. The still parts are laid out for the step's
    // final size from the first frame.
    glass_.draw(painter, glassKey, box, scale, paintGlass);
    still_.draw(painter, stillKey, geometry.size, scale, paintStill);
    // While the copies slide they stay inside this step's text rows: a longer leaving text would
    // otherwise run over the bars and buttons.
    const QRectF textArea = TourCardPainter::textArea(geometry);
    const auto copy = [&painter, &moment, &textArea](const TourTextCopy& at, const TourCardLayer& layer) {
        painter.save();
        // Set before the translation, so the clip stays in place on the card while the copy slides
        // beneath it. It only narrows a clip the caller has set.
        if (moment.text.running) painter.setClipRect(textArea, Qt::IntersectClip);
        painter.setOpacity(painter.opacity() * at.opacity);
        painter.translate(at.shift, 0);
        layer.drawAgain(painter);
        painter.restore();
    };
    if (moment.text.running && moment.text.leaving.opacity > 0) copy(moment.text.leaving, leavingText_);
    copy(moment.text.arriving, text_);
    TourCardPainter::paintMoving(painter, model, geometry, shownStep, reveal, nextHover, environment);
    if (model.backEnabled) TourCardPainter::paintBackLift(painter, geometry, moment.backHover, environment);
}

void TourCardPicture::paintTail(QPainter& painter, QPointF centre, const KitEnvironment& environment)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const double scale = kContentScale * ratio;
    painter.save();
    painter.translate(centre);
    // The tail has no size of its own, so the pad of 12 makes the whole picture: 24 by 24 around
    // the centre, enough for the corners that reach about 9.2. Only theme and scale are in the
    // key; moving the tail reuses the picture.
    tail_.draw(painter, {static_cast<double>(environment.dark), scale}, QSizeF(0, 0), scale,
               [&](QPainter& p) { TourCardPainter::paintTail(p, QPointF(0, 0), environment.dark); }, 12);
    painter.restore();
}

} // namespace vorn
