#include "settings/apprings/qt/DuziAppTileView.h"

#include "settings/apprings/qt/DuziAppIcons.h"
#include "settings/apprings/qt/DuziAppRingsInks.h"
#include "kit/ContentScale.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDToggle.h"

#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vorn {
namespace {

constexpr double kPadding = 12;
constexpr double kIcon = 26;
constexpr double kRadius = 22;
constexpr double kSwitchScale = 0.52;

// "More": the ellipsis in a circle and a small chevron; opens the tile menu.
class MoreButton final : public KitWidget {
public:
    MoreButton(std::function<void()> pressed, QWidget* parent) : KitWidget(parent), pressed_(std::move(pressed))
    {
        setFixedSize(pixels(28, 18));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("More"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = environment().dark;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        QColor ink = appRingsBrightGrey(dark);
        if (hovering()) ink = appRingsInk(dark);
        const QRectF circle(1, 2.5, 13, 13);
        painter.setPen(QPen(ink, 1.1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        for (int i = -1; i <= 1; ++i) painter.drawEllipse(QPointF(circle.center().x() + i * 3.2, circle.center().y()), 0.95, 0.95);
        paintKitSymbol(painter, KitSymbol::chevronDown, QRectF(17, 6.5, 6, 5), ink, 1.3);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint()) && pressed_) pressed_();
    }

private:
    std::function<void()> pressed_;
};

} // namespace

DuziAppTileView::DuziAppTileView(DuziAppRingsEntry entry, DuziAppTileModel model, bool highlighted,
                                 DuziAppTileActions actions, QWidget* parent)
    : KitWidget(parent), entry_(std::move(entry)), model_(std::move(model)), highlighted_(highlighted),
      actions_(std::move(actions)), animator_(new KitAnimator(this)), outline_(highlighted ? 1.0 : 0.0)
{
    // The kit's switch at about half size. A flip shows at once: the set it changes is published
    // after the click, and the knob should not slide back meanwhile.
    switch_ = new VDToggle({[this] { return !model_.off; },
                            [this](bool on) {
                                model_.off = !on;
                                switchShowsOn_ = on;
                                if (actions_.switchApp) actions_.switchApp(entry_, on);
                            }},
                           this);
    switch_->setScale(kSwitchScale);
    switch_->setCursor(Qt::PointingHandCursor);
    switchShowsOn_ = !model_.off;
    auto* more = new MoreButton([this] { if (actions_.more) actions_.more(entry_); }, this);
    more_ = more;
    hot_.reset(hot() ? 1.0 : 0.0);
    setMinimumHeight(static_cast<int>(toPixels(minimumHeight)));
    setState(entry_, model_, highlighted_);
}

void DuziAppTileView::setState(DuziAppRingsEntry entry, DuziAppTileModel model, bool highlighted)
{
    if (!(model == model_) || entry.app.path != entry_.app.path || entry.app.bundleID != entry_.app.bundleID)
        stillKey_.clear();
    entry_ = std::move(entry);
    model_ = std::move(model);
    const QString name = QString::fromStdString(entry_.app.name);
    setAccessibleName(name);
    setToolTip(model_.help ? QString::fromStdString(*model_.help) : QString());
    switch_->setAccessibleName(QStringLiteral("Automatic ring for ") + name);
    if (switchShowsOn_ != !model_.off) {
        switchShowsOn_ = !model_.off;
        switch_->refresh();
    }
    more_->setToolTip(QString::fromStdString(model_.ringKind));
    if (model_.button == DuziTileButton::none) {
        delete button_;
        button_ = nullptr;
    } else {
        const bool setUp = model_.button == DuziTileButton::setUp;
        const QString title = setUp ? QStringLiteral("Set up") : QStringLiteral("Edit");
        if (!button_) {
            button_ = new VDButton(VDButton::Style::quiet, title, this);
            button_->show();
        } else {
            button_->setTitle(title);
        }
        button_->setAccessibleName(title + QStringLiteral(" ") + name);
        button_->setAction([this, setUp] {
            const auto& run = setUp ? actions_.setUp : actions_.edit;
            if (run) run(entry_);
        });
        button_->setEnabled(model_.buttonEnabled);
        placeButton();
    }
    if (highlighted != highlighted_ || outline_.target() != (highlighted ? 1.0 : 0.0)) {
        highlighted_ = highlighted;
        outline_.set(highlighted ? 1.0 : 0.0, animator_->now(), Transaction::animated(Animation::easeOut(outlineSeconds)));
        animator_->run([this](double now) { return outline_.isAnimating(now); });
    }
    animateLight();
    // A tile whose look did not change is left alone (a change elsewhere on the page hands every
    // tile in view its state again).
    if (stillKey_.empty()) update();
}

void DuziAppTileView::hoverChanged() { animateLight(); }

void DuziAppTileView::animateLight()
{
    const double target = hot() ? 1.0 : 0.0;
    if (hot_.target() == target) return;
    hot_.set(target, animator_->now(), Transaction::animated(Animation::easeOut(hotSeconds)));
    animator_->run([this](double now) { return hot_.isAnimating(now); });
}

double DuziAppTileView::hotAmount() const { return hot_.value(animator_->now()); }
double DuziAppTileView::outlineAmount() const { return outline_.value(animator_->now()); }

QSize DuziAppTileView::sizeHint() const { return pixels(120, minimumHeight); }
QSize DuziAppTileView::minimumSizeHint() const { return pixels(60, minimumHeight); }

void DuziAppTileView::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    place();
}

void DuziAppTileView::place()
{
    const QSizeF size = contentSize();
    switch_->move(static_cast<int>(toPixels(size.width() - kPadding)) - switch_->width(), static_cast<int>(toPixels(kPadding)));
    const double rowY = size.height() - kPadding - 18;
    more_->move(static_cast<int>(toPixels(kPadding - 1)), static_cast<int>(toPixels(rowY)));
    placeButton();
}

void DuziAppTileView::placeButton()
{
    if (!button_) return;
    const QSizeF size = contentSize();
    const double rowY = size.height() - kPadding - 18;
    const QSize hint = button_->sizeHint();
    button_->resize(hint);
    button_->move(static_cast<int>(toPixels(size.width() - kPadding + 4)) - hint.width(),
                  static_cast<int>(toPixels(rowY + 9)) - hint.height() / 2);
}

void DuziAppTileView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    const bool dark = env.dark;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(kContentScale, kContentScale);
    if (model_.off) painter.setOpacity(0.5);
    const QSizeF size = contentSize();
    const QRectF tile = QRectF(QPointF(0, 0), size).adjusted(2.5, 2.5, -2.5, -2.5);
    // A lit tile grows a little about its centre; the room around it is left for that.
    const double hot = hotAmount();
    const double scale = 1 + (hotScale - 1) * hot;
    painter.translate(tile.center());
    painter.scale(scale, scale);
    painter.translate(-tile.center());

    // Surface, icon and texts change only with the app's state and the look: one picture, drawn
    // once and then copied, as the tile's light moves and the page scrolls. The border joins the
    // picture while the light rests; while it moves, the border is drawn over the picture.
    const double ratio = devicePixelRatioF();
    const bool resting = !hot_.isAnimating(animator_->now());
    const std::vector<double> key{dark ? 1.0 : 0.0, static_cast<double>(env.material), static_cast<double>(width()),
                                  static_cast<double>(height()), ratio, resting ? hot : -1.0};
    if (key != stillKey_ || still_.isNull()) {
        still_ = QImage(QSize(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio))),
                        QImage::Format_ARGB32_Premultiplied);
        still_.setDevicePixelRatio(ratio);
        // Fonts sized for this widget's screen keep their size in the picture.
        still_.setDotsPerMeterX(static_cast<int>(std::lround(logicalDpiX() / 0.0254)));
        still_.setDotsPerMeterY(static_cast<int>(std::lround(logicalDpiY() / 0.0254)));
        still_.fill(Qt::transparent);
        QPainter picture(&still_);
        picture.setRenderHint(QPainter::Antialiasing);
        picture.setRenderHint(QPainter::SmoothPixmapTransform);
        picture.setRenderHint(QPainter::TextAntialiasing);
        picture.scale(kContentScale, kContentScale);
        paintStill(picture, env);
        if (resting) paintBorder(picture, dark, hot);
        picture.end();
        stillKey_ = key;
        ++stillPaints_;
    }
    painter.drawImage(QRectF(QPointF(0, 0), size), still_);
    if (!resting) paintBorder(painter, dark, hot);
    if (const double outline = outlineAmount(); outline > 0) {
        QColor white(255, 255, 255);
        white.setAlphaF(outline);
        painter.setPen(QPen(white, 2));
        painter.drawPath(roundedPath(tile.adjusted(-1, -1, 1, 1), kRadius + 1));
    }
}

void DuziAppTileView::paintBorder(QPainter& painter, bool dark, double hot) const
{
    const QRectF tile = QRectF(QPointF(0, 0), contentSize()).adjusted(2.5, 2.5, -2.5, -2.5);
    const bool withRing = model_.profileID.has_value();
    QColor border = appRingsInk(dark);
    border.setAlphaF(withRing ? 0.12 + (0.28 - 0.12) * hot : 0.06 + (0.18 - 0.06) * hot);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedPath(tile.adjusted(0.5, 0.5, -0.5, -0.5), kRadius - 0.5));
}

void DuziAppTileView::drawWell(QPainter& painter, const KitEnvironment& env) const
{
    // Every tile of a page has the same size and look: their surface is drawn once and shared.
    struct Shared {
        std::vector<double> key;
        QImage picture;
    };
    static Shared shared;
    const double ratio = devicePixelRatioF();
    const std::vector<double> key{env.dark ? 1.0 : 0.0, static_cast<double>(env.material), static_cast<double>(width()),
                                  static_cast<double>(height()), ratio};
    if (key != shared.key || shared.picture.isNull()) {
        QImage picture(QSize(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio))),
                       QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter surface(&picture);
        surface.setRenderHint(QPainter::Antialiasing);
        surface.scale(kContentScale, kContentScale);
        SurfacePaint well = surfacePaint(VDRole::well, env.material, env.dark);
        well.shadow = {};
        paintSurface(surface, QRectF(QPointF(0, 0), contentSize()).adjusted(2.5, 2.5, -2.5, -2.5), kRadius, well, env.dark);
        surface.end();
        shared = {key, std::move(picture)};
    }
    painter.drawImage(QRectF(QPointF(0, 0), contentSize()), shared.picture);
}

void DuziAppTileView::paintStill(QPainter& painter, const KitEnvironment& env)
{
    const bool dark = env.dark;
    const QSizeF size = contentSize();
    drawWell(painter, env);
    // The icon with its soft shadow.
    const QRectF iconBox(kPadding + 2.5, kPadding + 2.5, kIcon, kIcon);
    if (model_.showsIcon) {
        const QIcon icon = appIconForFile(entry_.app.path);
        const QPixmap picture = icon.pixmap(QSize(64, 64));
        QColor shadow(0, 0, 0);
        shadow.setAlphaF(dark ? 0.35 : 0.16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawRoundedRect(iconBox.adjusted(2, 3.5, -2, 1), 6, 6);
        if (!picture.isNull()) {
            painter.drawPixmap(iconBox, picture, QRectF(picture.rect()));
        } else {
            // No icon in the theme: the app's initial on a plain tile of its own.
            const QString initial = QString::fromStdString(entry_.app.name).left(1).toUpper();
            const QColor face = QColor::fromHsv(static_cast<int>(qHash(QString::fromStdString(entry_.app.bundleID)) % 360), 90, dark ? 150 : 200);
            painter.setBrush(face);
            painter.drawRoundedRect(iconBox, 6.5, 6.5);
            painter.setFont(kitFont(this, 14, 700));
            painter.setPen(QColor(255, 255, 255));
            painter.drawText(iconBox, Qt::AlignCenter, initial);
        }
    } else {
        QPen dashed(appRingsGrey(dark), 1.2, Qt::DashLine);
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(iconBox.adjusted(1, 1, -1, -1), 6, 6);
        painter.setFont(kitFont(this, 14, 600));
        painter.setPen(appRingsGrey(dark));
        painter.drawText(iconBox, Qt::AlignCenter, QStringLiteral("?"));
    }

    // The name, one line, and the badge under it.
    const double textX = kPadding + 2.5;
    const double textWidth = size.width() - 2 * textX;
    const QFont nameFont = kitFont(this, 11.5 / kContentScale, 600);
    painter.setFont(nameFont);
    painter.setPen(appRingsInk(dark));
    const QFontMetricsF nameMetrics(nameFont);
    const double nameY = iconBox.bottom() + 6;
    const QString name = nameMetrics.elidedText(QString::fromStdString(model_.name), Qt::ElideRight, textWidth);
    painter.drawText(QRectF(textX, nameY, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, name);

    const double badgeY = nameY + nameMetrics.height() + 2;
    const QColor dot = badgeColour(model_.badgeColour, dark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    QFont badgeFont = kitFont(this, 10 / kContentScale, 500);
    QFontMetricsF badgeMetrics(badgeFont);
    const double lineHeight = badgeMetrics.height();
    painter.drawEllipse(QRectF(textX, badgeY + lineHeight / 2 - 2.25, 4.5, 4.5));
    const double badgeWidth = textWidth - 9.5;
    const QString badge = QString::fromStdString(model_.badge);
    if (badgeMetrics.horizontalAdvance(badge) > badgeWidth) {
        badgeFont = kitFont(this, 8 / kContentScale, 500); // shrinks to 0.8 before it cuts
        badgeMetrics = QFontMetricsF(badgeFont);
    }
    painter.setFont(badgeFont);
    painter.setPen(model_.badgeColour == DuziTileBadgeColour::accent ? appRingsBrightGrey(dark) : appRingsGrey(dark));
    painter.drawText(QRectF(textX + 9.5, badgeY, badgeWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     badgeMetrics.elidedText(badge, Qt::ElideRight, badgeWidth));
}

} // namespace vorn
