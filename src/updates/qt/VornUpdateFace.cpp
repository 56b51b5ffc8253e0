#include "updates/qt/VornUpdateFace.h"

#include "updates/VornUpdateFaceLook.h"

#include "kit/qt/KitPainter.h"
#include "toolkit/render/CoverageMask.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QStaticText>
#include <QTimer>

#include <cmath>

namespace vorn {

namespace {

// Seconds since 1 January 2001, the reference every face's motion counts from.
double secondsSinceReference()
{
    return QDateTime::currentMSecsSinceEpoch() / 1000.0 - 978307200.0;
}

QColor faceGrey(double level, double opacity = 1)
{
    QColor colour = QColor::fromRgbF(float(level), float(level), float(level));
    colour.setAlphaF(float(opacity));
    return colour;
}

QPainterPath capsule(const QRectF& rect)
{
    QPainterPath path;
    path.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    return path;
}

// A conical gradient that starts at `startDegrees` clockwise from the right and runs clockwise, as
// the face's angles are given; Qt's runs counter-clockwise from its start, so the stops are mirrored.
QConicalGradient clockwise(const QPointF& centre, double startDegrees)
{
    return QConicalGradient(centre, -startDegrees);
}

// A 5 × 5 tile (at twice the resolution) holding the grid's one dot, 1.1 across, in the ink.
const QImage& dotTile(double ink)
{
    static QImage tiles[2];
    QImage& tile = tiles[ink > 0.5 ? 1 : 0];
    if (tile.isNull()) {
        tile = QImage(10, 10, QImage::Format_ARGB32_Premultiplied);
        tile.setDevicePixelRatio(2);
        tile.fill(Qt::transparent);
        QPainter painter(&tile);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(faceGrey(ink));
        painter.drawEllipse(QRectF(0, 0, 1.1, 1.1));
    }
    return tile;
}

} // namespace

VornUpdateFace::VornUpdateFace(QString title, QWidget* parent)
    : KitWidget(parent), title_(std::move(title)), clock_(secondsSinceReference)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(title_);
    frames_ = new QTimer(this);
    frames_->setInterval(1000 / framesPerSecond);
    connect(frames_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void VornUpdateFace::setTitle(QString title)
{
    title_ = std::move(title);
    setAccessibleName(title_);
    updateGeometry();
    update();
}

void VornUpdateFace::setHover(double hover)
{
    hover_ = hover;
    update();
}

void VornUpdateFace::setReduceMotion(bool reduceMotion)
{
    reduceMotion_ = reduceMotion;
    followMotion();
    update();
}

void VornUpdateFace::followMotion()
{
    if (isVisible() && !reduceMotion_) frames_->start();
    else frames_->stop();
}

void VornUpdateFace::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    followMotion();
}

void VornUpdateFace::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    followMotion();
}

QFont VornUpdateFace::titleFont() const
{
    QFont font;
    font.setPixelSize(qRound(12.5));
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize VornUpdateFace::sizeHint() const
{
    const VornUpdateFaceSize size = updateFaceSize(QFontMetricsF(titleFont()).horizontalAdvance(title_));
    // Room for the shadow below and around the capsule.
    return QSize(int(std::ceil(size.width)) + 12, int(size.height) + 14);
}

void VornUpdateFace::paintUnder(QPainter& p, const QRectF& face, const QPainterPath& outline, const VornUpdateFaceInks& inks,
                                const VornUpdateFaceHoverLook& look, bool dark) const
{
    // The shadow: a few widening capsules under the face, 1 point down.
    for (int i = 1; i <= 4; ++i) {
        const double spread = look.shadowRadius * i / 4.0;
        // In bands: a fill taller than a band goes to the raster engine's threads, whose hand-over
        // costs more than these few pixels.
        const double level = inks.shadow, alpha = look.shadowOpacity / 4 * (5 - i) / 4;
        paintFill(p, capsule(face.translated(0, 1).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2)),
                  KitFill(Rgba{level, level, level, alpha}), dark);
    }
    // 1 body, 2 hover wash, 3 sheen, 4 under-glow.
    QLinearGradient body(face.topLeft(), face.bottomLeft());
    body.setColorAt(0, faceGrey(inks.bodyTop));
    body.setColorAt(1, faceGrey(inks.bodyBottom));
    p.fillPath(outline, body);
    p.fillPath(outline, faceGrey(1, look.washOpacity));
    const QRectF sheenRect = face.adjusted(1, 1, -1, -1);
    QLinearGradient sheen(sheenRect.topLeft(), QPointF(sheenRect.left(), sheenRect.center().y()));
    sheen.setColorAt(0, faceGrey(1, 0.3));
    sheen.setColorAt(1, faceGrey(1, 0));
    p.fillPath(capsule(sheenRect), sheen);
    QLinearGradient glow(face.bottomLeft(), QPointF(face.left(), face.top() + 0.3 * face.height()));
    glow.setColorAt(0, faceGrey(1, look.underGlowOpacity));
    glow.setColorAt(1, faceGrey(1, 0));
    p.fillPath(outline, glow);
}

void VornUpdateFace::paintOver(QPainter& p, const QRectF& face, const VornUpdateFaceInks& inks,
                               const VornUpdateFaceHoverLook& look) const
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(faceGrey(1, look.rimOpacity), 0.75, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPath(capsule(face.adjusted(0.375, 0.375, -0.375, -0.375)));
    // The title's layout is kept between frames; only a new title or font lays it out again.
    if (titleText_.text() != title_) {
        titleText_.setText(title_);
        titleText_.prepare(QTransform(), titleFont());
    }
    p.setFont(titleFont());
    p.setPen(faceGrey(inks.title));
    const QSizeF titleSize = titleText_.size();
    p.drawStaticText(QPointF(face.center().x() - titleSize.width() / 2, face.center().y() - titleSize.height() / 2), titleText_);
}

void VornUpdateFace::paintFrame(QPainter& p) const
{
    const bool dark = environment().dark;
    const VornUpdateFaceInks inks = updateFaceInks(dark);
    const VornUpdateFaceHoverLook look = updateFaceHoverLook(hover_);
    const VornUpdateFacePhases phases = updateFacePhases(clock_ ? clock_() : 0, reduceMotion_);
    const VornUpdateFaceSize size = updateFaceSize(QFontMetricsF(titleFont()).horizontalAdvance(title_));
    const QRectF face((width() - size.width) / 2, 6, size.width, size.height);
    const QPainterPath outline = capsule(face);
    p.setRenderHint(QPainter::Antialiasing);

    // What does not move with time (shadow, body, wash, sheen and under-glow below the dots; rim and
    // title above them) is drawn once per size, scheme, hover and title and composited every frame.
    const double ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (QSizeF(QWidget::size()) * ratio).toSize();
    const FaceKey key{pixels, ratio, hover_, dark, title_};
    if (!(key == faceKey_) || faceUnder_.isNull()) {
        faceKey_ = key;
        faceUnder_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        faceUnder_.setDevicePixelRatio(ratio);
        faceUnder_.fill(Qt::transparent);
        QPainter under(&faceUnder_);
        under.setRenderHint(QPainter::Antialiasing);
        paintUnder(under, face, outline, inks, look, dark);
        under.end();
        faceOver_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        faceOver_.setDevicePixelRatio(ratio);
        faceOver_.fill(Qt::transparent);
        QPainter over(&faceOver_);
        over.setRenderHint(QPainter::Antialiasing);
        paintOver(over, face, inks, look);
        over.end();
    }
    p.drawImage(QPointF(0, 0), faceUnder_);

    // 5 the dot field under the sweep.
    {
        // One buffer kept between frames: the field is redrawn into it, not allocated anew.
        QImage& dots = dots_;
        if (dots.size() != face.size().toSize() * 2) {
            dots = QImage(face.size().toSize() * 2, QImage::Format_ARGB32_Premultiplied);
            dots.setDevicePixelRatio(2);
        }
        dots.fill(Qt::transparent);
        QPainter field(&dots);
        // One dot on a tile of one grid step, repeated: the same grid as a dot per step, drawn at once.
        QBrush grid(dotTile(inks.dot));
        grid.setTransform(QTransform::fromTranslate(phases.drift, phases.drift));
        field.fillRect(QRectF(0, 0, face.width(), face.height()), grid);
        field.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QConicalGradient sweep = clockwise(QPointF(face.width() / 2, face.height() / 2), phases.spinDegrees - 20);
        sweep.setColorAt(0, QColor(0, 0, 0, 0));
        sweep.setColorAt(1 - 0.12, QColor(0, 0, 0, 255));
        sweep.setColorAt(1 - 0.3, QColor(0, 0, 0, 0));
        sweep.setColorAt(1 - 1.0, QColor(0, 0, 0, 0));
        field.fillRect(QRectF(0, 0, face.width(), face.height()), sweep);
        field.end();
        // Cut to the capsule with its kept coverage rather than a clip path, whose many spans Qt would
        // hand to its thread pool every frame.
        if (dotsMask_.size() != dots.size()) {
            dotsMask_ = QImage(dots.size(), QImage::Format_ARGB32_Premultiplied);
            dotsMask_.setDevicePixelRatio(2);
            dotsMask_.fill(Qt::transparent);
            QPainter mask(&dotsMask_);
            mask.setRenderHint(QPainter::Antialiasing);
            mask.fillPath(capsule(QRectF(QPointF(0, 0), face.size())), Qt::black);
        }
        keepWhereCovered(dots, dotsMask_);
        p.save();
        p.setOpacity(look.dotOpacity);
        p.drawImage(face.topLeft(), dots);
        p.restore();
    }
    // 6 rim (with the title, which no stroke reaches), 7 streak: strokes inside the outline.
    p.drawImage(QPointF(0, 0), faceOver_);
    p.setBrush(Qt::NoBrush);
    QConicalGradient streak = clockwise(face.center(), phases.spinDegrees);
    for (const VornUpdateStreakStop& stop : updateStreakStops(look.streakSpacing))
        streak.setColorAt(std::clamp(1 - stop.location, 0.0, 1.0), faceGrey(stop.peak ? inks.streakPeak : inks.streakTone, stop.opacity));
    p.setPen(QPen(QBrush(streak), 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPath(capsule(face.adjusted(0.7, 0.7, -0.7, -0.7)));

}

void VornUpdateFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFrame(painter);
}

} // namespace vorn
