#include "settings/kit/qt/DuziSegmentedPicker.h"

#include "settings/kit/ContentScale.h"
#include "settings/kit/KitColour.h"
#include "settings/kit/SurfacePaint.h"
#include "settings/kit/qt/KitPainter.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace vorn {

DuziSegmentedPicker::DuziSegmentedPicker(Binding<int> selection, QStringList titles, QWidget* parent)
    : KitWidget(parent), selection_(std::move(selection)), titles_(std::move(titles))
{
    setMouseTracking(true);
    setFixedSize(sizeHint());
}

void DuziSegmentedPicker::setSlim(bool slim)
{
    slim_ = slim;
    setFixedSize(sizeHint());
}

void DuziSegmentedPicker::setCompact(bool compact)
{
    compact_ = compact;
    setFixedSize(sizeHint());
}

void DuziSegmentedPicker::choose(int option)
{
    selection_.set(option); // the same option again is written again
    update();
}

int DuziSegmentedPicker::selectedSegment() const
{
    const int selected = selection_.get();
    return selected >= 0 && selected < titles_.size() ? selected : -1;
}

std::vector<QRectF> DuziSegmentedPicker::segments() const
{
    const QFontMetricsF metrics(kitFont(this, shownAs(12.5), 500), this);
    const double pad = compact_ ? 9 : 13;
    std::vector<QRectF> rects;
    double x = 4;
    for (const QString& title : titles_) {
        const double w = metrics.horizontalAdvance(title) + 2 * pad;
        rects.emplace_back(x, 4, w, segmentHeight());
        x += w + 2;
    }
    return rects;
}

QSize DuziSegmentedPicker::sizeHint() const
{
    const auto rects = segments();
    const double width = rects.empty() ? 8 : rects.back().right() + 4;
    return pixels(width, segmentHeight() + 8);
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
        update();
    }
}

void DuziSegmentedPicker::hoverChanged()
{
    if (!hovering()) hovered_ = -1;
    update();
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
    painter.setFont(kitFont(this, shownAs(12.5), 500));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const QRectF& r = rects[i];
        const bool isSelected = static_cast<int>(i) == selected;
        if (isSelected) {
            paintShadow(painter, r, r.height() / 2, {black(env.dark ? 0.35 : 0.18), 1.5, 1});
            painter.fillPath(roundedPath(r, r.height() / 2), toQColor(tint(env.dark, 1)));
        } else if (static_cast<int>(i) == hovered_) {
            painter.fillPath(roundedPath(r, r.height() / 2), toQColor(tint(env.dark, 0.07)));
        }
        const Rgba ink = isSelected ? (env.dark ? black() : white())
                                    : withOpacity(secondaryInk(env.dark), static_cast<int>(i) == hovered_ ? 1 : 0.95);
        painter.setPen(toQColor(ink));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, titles_[static_cast<int>(i)]);
    }
}

} // namespace vorn
