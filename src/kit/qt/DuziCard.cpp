#include "kit/qt/DuziCard.h"

#include "kit/ContentScale.h"
#include "kit/ControlModels.h"
#include "kit/DuziSearchGlowState.h"
#include "kit/HoverLooks.h"
#include "kit/KitColour.h"
#include "kit/SearchAnchorId.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPaintCache.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/TourTargets.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

DuziCard::DuziCard(QWidget* parent) : KitWidget(parent)
{
    environmentValues().inGlowCard = true;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DuziCard::addRow(DuziRow* row)
{
    row->setParent(this);
    items_.push_back({row});
    row->show();
    layoutItems();
}

void DuziCard::addDivider()
{
    items_.push_back({nullptr});
    layoutItems();
}

void DuziCard::setGlowState(DuziSearchGlowState* glow)
{
    glow_ = glow;
    glowSubscription_ = glow ? glow->pulse().subscribe([this](const auto&) { pulseChanged(true); }) : Subscription();
    pulseChanged(false);
}

namespace {
constexpr double kCardGlowSeconds = 0.3;
}

void DuziCard::pulseChanged(bool animated)
{
    const std::optional<std::string> pulse = glow_ ? glow_->pulse().value() : std::nullopt;
    const bool lit = pulse && cardGlowBand(glowGeometry(), pulse, contentSize().height(), environment().density).has_value();
    if (lit && pulse != glowAnchor_) {
        // Another row lights up: its band rises from nothing.
        glowAmount_.reset(0.0);
        glowAnchor_ = pulse;
    }
    if (!animated) {
        glowAmount_.reset(lit ? 1.0 : 0.0);
        if (!lit) glowAnchor_.reset();
        update();
        return;
    }
    KitAnimator& driver = animator();
    glowAmount_.set(lit ? 1.0 : 0.0, driver.now(), Transaction::animated(Animation::easeOut(kCardGlowSeconds)));
    driver.run([this](double now) { return glowAmount_.isAnimating(now); });
}

double DuziCard::glowAmount() const
{
    return std::clamp(glowAmount_.value(animator().now()), 0.0, 1.0);
}

void DuziCard::setTour(std::optional<std::string> target)
{
    if (target) markTourTarget(this, {*target, 24, {0, 0}});
    else unmarkTourTarget(this);
}

void DuziCard::setTourRow(std::optional<std::pair<std::string, std::string>> keyAndTarget)
{
    tourRow_ = std::move(keyAndTarget);
    if (!tourRow_) {
        delete tourBand_;
        tourBand_ = nullptr;
        return;
    }
    if (!tourBand_) {
        tourBand_ = new QWidget(this);
        tourBand_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    markTourTarget(tourBand_, {tourRow_->second, 24, {0, 0}});
    placeTourBand();
}

std::optional<GlowBand> DuziCard::tourRowBand() const
{
    if (!tourRow_) return std::nullopt;
    const DuziGlowGeometry geometry = glowGeometry();
    const std::string anchor = searchAnchorId(tourRow_->first, false, environment().searchScope);
    if (!geometry.rows.contains(anchor)) return std::nullopt;
    return cardGlowBand(geometry, anchor, contentSize().height(), environment().density);
}

void DuziCard::placeTourBand()
{
    if (!tourBand_) return;
    const auto band = tourRowBand();
    tourBand_->setVisible(band.has_value());
    if (band)
        tourBand_->setGeometry(QRectF(0, toPixels(band->top), width(), toPixels(band->height())).toRect());
}

double DuziCard::heightFor(double width) const
{
    const VDDensity density = environment().density;
    const double inner = width - 2 * cardHorizontalPadding(density);
    double height = 2 * cardVerticalPadding(density);
    for (const Item& item : items_)
        if (item.row) height += item.row->heightFor(inner);
    return std::max(height, minHeight_.value_or(0));
}

void DuziCard::fitHeight()
{
    setFixedHeight(static_cast<int>(std::ceil(toPixels(heightFor(contentSize().width())))));
    layoutItems();
}

void DuziCard::layoutItems()
{
    const VDDensity density = environment().density;
    const double padX = cardHorizontalPadding(density);
    const double inner = contentSize().width() - 2 * padX;
    double y = cardVerticalPadding(density);
    for (Item& item : items_) {
        item.y = y;
        if (!item.row) continue; // a divider takes no height
        item.height = item.row->heightFor(inner);
        item.row->setGeometry(QRect(static_cast<int>(std::round(toPixels(padX))), static_cast<int>(std::round(toPixels(y))),
                                    static_cast<int>(std::round(toPixels(inner))),
                                    static_cast<int>(std::round(toPixels(item.height)))));
        y += item.height;
    }
    placeTourBand();
    update();
}

void DuziCard::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    layoutItems();
}

DuziGlowGeometry DuziCard::glowGeometry() const
{
    DuziGlowGeometry geometry;
    const double padX = cardHorizontalPadding(environment().density);
    const double inner = contentSize().width() - 2 * padX;
    for (const Item& item : items_) {
        if (item.row)
            geometry.rows[item.row->anchorId()] = Box{padX, item.y, inner, item.height};
        else
            geometry.dividers.push_back(Box{padX, item.y, inner, 0});
    }
    return geometry;
}

std::optional<GlowBand> DuziCard::glowBandNow() const
{
    if (!glow_) return std::nullopt;
    return cardGlowBand(glowGeometry(), glow_->pulse().value(), contentSize().height(), environment().density);
}

void paintCardShadow(QPainter& painter, const QRectF& cardRect, const KitEnvironment& env)
{
    paintShadow(painter, cardRect, 24, surfacePaint(VDRole::card, env.material, env.dark).shadow);
}

void DuziCard::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QSizeF size = contentSize();
    const QRectF rect(QPointF(0, 0), size);

    // The panel and its dividers change only with the size, the look and the rows' layout.
    std::vector<double> key{env.dark ? 1.0 : 0.0, static_cast<double>(env.material), static_cast<double>(env.density)};
    for (const Item& item : items_)
        if (!item.row) key.push_back(item.y);
    staticLayers_.draw(painter, *this, std::move(key), [&](QPainter& picture) {
        // A widget cannot paint beyond its bounds, so the liquid card's shadow (which reaches 10 below
        // and 12 around) is left to the page that holds the card (paintCardShadow); drawn here it
        // would be cut into hard corners.
        SurfacePaint surface = surfacePaint(VDRole::card, env.material, env.dark);
        surface.shadow = {};
        paintSurface(picture, rect, 24, surface, env.dark);
        const double padX = cardHorizontalPadding(env.density);
        const QColor hairline = toQColor(hairlineColour(env.dark));
        for (const Item& item : items_) {
            if (item.row) continue;
            picture.fillRect(QRectF(padX, item.y - 0.25, size.width() - 2 * padX, 0.5), hairline);
        }
    });

    // The band of the glowing anchor, or of the one whose glow is fading out.
    const double amount = glowAmount();
    const auto band = glowAnchor_ && amount > 0 ? cardGlowBand(glowGeometry(), glowAnchor_, size.height(), env.density) : std::nullopt;
    if (band) {
        painter.save();
        painter.setOpacity(amount);
        painter.setClipPath(roundedPath(rect, 24));
        const QRectF glow(0, band->top, size.width(), band->height());
        painter.fillPath(roundedPath(glow, band->cornerRadius()), toQColor(tint(env.dark, 0.1)));
        paintInnerBorder(painter, glow, band->cornerRadius(), {1.5, tint(env.dark, 0.85), 0}, env.dark);
        painter.restore();
    }
}

} // namespace vorn
