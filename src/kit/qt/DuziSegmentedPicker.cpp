#include "kit/qt/DuziSegmentedPicker.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/SurfacePaint.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vorn {

DuziSegmentedPicker::DuziSegmentedPicker(Binding<int> selection, QStringList titles, QWidget* parent)
    : KitWidget(parent), selection_(std::move(selection)), titles_(std::move(titles))
{
    setMouseTracking(true);
    fitSize();
    setFocusPolicy(Qt::TabFocus);
}

bool DuziSegmentedPicker::keyMove(int dx, int dy)
{
    if (titles_.isEmpty()) return false;
    const int step = dx != 0 ? dx : dy;
    const int from = selectedSegment();
    const int next = from < 0 ? (step > 0 ? 0 : static_cast<int>(titles_.size()) - 1)
                              : std::clamp(from + step, 0, static_cast<int>(titles_.size()) - 1);
    if (next != from) choose(next);
    return true;
}

std::optional<KitWidget::FocusRing> DuziSegmentedPicker::focusRing() const
{
    // Round the chosen segment; round the whole well while none is chosen.
    const int selected = selectedSegment();
    if (selected < 0) return capsuleRing();
    const QRectF segment = segments()[static_cast<std::size_t>(selected)].adjusted(-2, -2, 2, 2);
    return FocusRing{segment, segment.height() / 2};
}

KitAccessibleFacts DuziSegmentedPicker::accessibleFacts() const
{
    KitAccessibleFacts facts;
    facts.role = QAccessible::Grouping;
    const int selected = selectedSegment();
    if (selected >= 0) facts.value = titles_[selected];
    facts.disabled = !isEnabled();
    facts.actions = {QAccessibleActionInterface::setFocusAction()};
    return facts;
}

KitAccessibleFacts DuziSegmentedPicker::accessibleItem(int index) const
{
    KitAccessibleFacts facts;
    if (index < 0 || index >= titles_.size()) return facts;
    facts.role = QAccessible::RadioButton;
    facts.name = titles_[index];
    facts.checkable = true;
    facts.checked = index == selectedSegment();
    facts.selectable = true;
    facts.selected = facts.checked;
    facts.focused = facts.checked && hasFocus();
    facts.disabled = !isEnabled();
    if (isEnabled()) facts.actions = {QAccessibleActionInterface::pressAction()};
    const QRectF r = segments()[static_cast<std::size_t>(index)];
    facts.rect = QRectF(toPixels(r.x()), toPixels(r.y()), toPixels(r.width()), toPixels(r.height())).toAlignedRect();
    return facts;
}

void DuziSegmentedPicker::accessibleItemAction(int index, const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction() && isEnabled() && index >= 0 && index < titles_.size())
        choose(index);
}

void DuziSegmentedPicker::setSlim(bool slim)
{
    slim_ = slim;
    fitSize();
}

void DuziSegmentedPicker::setCompact(bool compact)
{
    compact_ = compact;
    fitSize();
}

void DuziSegmentedPicker::setFills(bool fills)
{
    fills_ = fills;
    fitSize();
}

void DuziSegmentedPicker::fitSize()
{
    const QSize natural = sizeHint();
    if (!fills_) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setFixedSize(natural);
        return;
    }
    // As wide as offered, always as high as its segments; the titles may shrink and be cut, so it
    // asks for no more than room for each segment's padding and a few letters.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedHeight(natural.height());
    const int segments = std::max(static_cast<int>(titles_.size()), 1);
    setMinimumWidth(pixels(8 + segments * (2 * titlePadding() + 24) + 2 * (segments - 1), 0).width());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    updateGeometry();
}

void DuziSegmentedPicker::choose(int option)
{
    // The pill starts where it is drawn now and slides to whatever the binding made of the choice.
    const std::optional<QRectF> from = pillRect();
    const int before = selectedSegment();
    selection_.set(option); // the same option again is written again
    const int selected = selectedSegment();
    if (from && selected >= 0) {
        const QRectF to = segments()[static_cast<std::size_t>(selected)];
        KitAnimator& driver = animator();
        const Transaction curve = Transaction::animated(Animation::easeOut(0.08));
        pillX_.reset(from->x());
        pillWidth_.reset(from->width());
        pillX_.set(to.x(), driver.now(), curve);
        pillWidth_.set(to.width(), driver.now(), curve);
        driver.run([this](double now) { return pillX_.isAnimating(now) || pillWidth_.isAnimating(now); });
    }
    update();
    if (selected != before) {
        QAccessible::State states;
        states.checked = true;
        states.selected = true;
        if (before >= 0) kitAccessibleItemStateChanged(this, before, states);
        if (selected >= 0) {
            kitAccessibleItemStateChanged(this, selected, states);
            if (hasFocus()) kitAccessibleItemFocused(this, selected);
        }
        kitAccessibleValueChanged(this, selected);
    }
}

std::optional<QRectF> DuziSegmentedPicker::pillRect() const
{
    const int selected = selectedSegment();
    if (selected < 0) return std::nullopt;
    const QRectF segment = segments()[static_cast<std::size_t>(selected)];
    const double now = animator().now();
    // Only a slide still under way to this segment moves the pill away from it (a selection changed
    // elsewhere shows at once).
    const bool sliding = pillX_.isAnimating(now) || pillWidth_.isAnimating(now);
    if (!sliding || pillX_.target() != segment.x() || pillWidth_.target() != segment.width()) return segment;
    return QRectF(pillX_.value(now), segment.y(), pillWidth_.value(now), segment.height());
}

int DuziSegmentedPicker::selectedSegment() const
{
    const int selected = selection_.get();
    return selected >= 0 && selected < titles_.size() ? selected : -1;
}

std::vector<QRectF> DuziSegmentedPicker::naturalSegments() const
{
    const QFontMetricsF metrics(kitFont(this, shownAs(12.5), 500), this);
    const double pad = titlePadding();
    std::vector<QRectF> rects;
    double x = 4;
    for (const QString& title : titles_) {
        const double w = metrics.horizontalAdvance(title) + 2 * pad;
        rects.emplace_back(x, 4, w, segmentHeight());
        x += w + 2;
    }
    return rects;
}

std::vector<QRectF> DuziSegmentedPicker::segments() const
{
    if (!fills_ || titles_.isEmpty()) return naturalSegments();
    // Equal shares of the width inside the well's padding, two apart.
    const int count = static_cast<int>(titles_.size());
    const double share = std::max((contentSize().width() - 8 - 2 * (count - 1)) / count, 0.0);
    std::vector<QRectF> rects;
    for (int i = 0; i < count; ++i) rects.emplace_back(4 + i * (share + 2), 4, share, segmentHeight());
    return rects;
}

QSize DuziSegmentedPicker::sizeHint() const
{
    const auto rects = naturalSegments();
    const double width = rects.empty() ? 8 : rects.back().right() + 4;
    return pixels(width, segmentHeight() + 8);
}

DuziSegmentedPicker::FittedTitle DuziSegmentedPicker::fittedTitle(int option) const
{
    const double size = shownAs(12.5);
    FittedTitle fitted{titles_.value(option), size};
    const auto rects = segments();
    if (!fills_ || option < 0 || static_cast<std::size_t>(option) >= rects.size()) return fitted;
    const double room = rects[static_cast<std::size_t>(option)].width() - 2 * titlePadding();
    const double natural = QFontMetricsF(kitFont(this, size, 500), this).horizontalAdvance(fitted.text);
    if (natural <= room) return fitted;
    // Smaller, down to 0.85 of the size; past that the title is cut.
    fitted.size = std::max(size * room / std::max(natural, 1e-9), 0.85 * size);
    const QFontMetricsF smaller(kitFont(this, fitted.size, 500), this);
    fitted.text = smaller.elidedText(fitted.text, Qt::ElideRight, std::max(room, 0.0) + 0.01);
    return fitted;
}

QPoint DuziSegmentedPicker::segmentCentre(int option) const
{
    const auto rects = segments();
    if (option < 0 || static_cast<std::size_t>(option) >= rects.size()) return {};
    const QPointF centre = rects[static_cast<std::size_t>(option)].center();
    return QPointF(toPixels(centre.x()), toPixels(centre.y())).toPoint();
}

void DuziSegmentedPicker::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) return event->ignore();
    const QPointF p(toContent(event->position().x()), toContent(event->position().y()));
    const auto rects = segments();
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(p)) return choose(static_cast<int>(i));
}

void DuziSegmentedPicker::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p(toContent(event->position().x()), toContent(event->position().y()));
    int hovered = -1;
    const auto rects = segments();
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(p)) hovered = static_cast<int>(i);
    if (hovered != hovered_) {
        hovered_ = hovered;
        lightHovered();
    }
}

void DuziSegmentedPicker::hoverChanged()
{
    if (!hovering()) hovered_ = -1;
    lightHovered();
}

void DuziSegmentedPicker::lightHovered()
{
    // The hover capsule eases in and out over 0.18 s.
    hoverLight_.resize(static_cast<std::size_t>(titles_.size()), Animated<double>(0.0));
    KitAnimator& driver = animator();
    const Transaction curve = Transaction::animated(Animation::easeInOut(0.18));
    for (std::size_t i = 0; i < hoverLight_.size(); ++i)
        hoverLight_[i].set(static_cast<int>(i) == hovered_ ? 1.0 : 0.0, driver.now(), curve);
    driver.run([this](double now) {
        return std::any_of(hoverLight_.begin(), hoverLight_.end(), [now](const auto& light) { return light.isAnimating(now); });
    });
}

void DuziSegmentedPicker::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(QPointF(0, 0), contentSize());
    // The liquid well's shadow reaches 10 below a control only 30 high: cut off at the widget's edge it
    // showed as dark square corners, so the picker goes without it.
    SurfacePaint well = surfacePaint(VDRole::well, env.material, env.dark);
    well.shadow = {};
    paintSurface(painter, rect, rect.height() / 2, well, env.dark);
    const auto rects = segments();
    const int selected = selectedSegment();
    const double now = animator().now();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const double light = i < hoverLight_.size() ? hoverLight_[i].value(now) : (static_cast<int>(i) == hovered_ ? 1.0 : 0.0);
        if (static_cast<int>(i) != selected && light > 0)
            painter.fillPath(roundedPath(rects[i], rects[i].height() / 2), toQColor(tint(env.dark, 0.07 * light)));
    }
    if (const auto pill = pillRect()) {
        paintShadow(painter, *pill, pill->height() / 2, {black(env.dark ? 0.35 : 0.18), 1.5, 1});
        painter.fillPath(roundedPath(*pill, pill->height() / 2), toQColor(tint(env.dark, 1)));
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const QRectF& r = rects[i];
        const bool isSelected = static_cast<int>(i) == selected;
        const Rgba ink = isSelected ? (env.dark ? black() : white())
                                    : withOpacity(secondaryInk(env.dark), static_cast<int>(i) == hovered_ ? 1 : 0.95);
        const FittedTitle title = fittedTitle(static_cast<int>(i));
        painter.setFont(kitFont(this, title.size, 500));
        painter.setPen(toQColor(ink));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, title.text);
    }
}

} // namespace vorn
