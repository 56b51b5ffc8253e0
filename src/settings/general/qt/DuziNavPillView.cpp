#include "settings/general/qt/DuziNavPillView.h"

#include "settings/general/DuziNavPill.h"
#include "kit/ContentScale.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitPainter.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace vorn {

namespace {

QFont pillFont(const QPaintDevice* device)
{
    QFont font = kitFont(device, shownAs(13), 500);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.154);
    return font;
}

} // namespace

DuziNavPillView::DuziNavPillView(DuziSettingsPage page, std::function<void()> action, QWidget* parent)
    : KitWidget(parent), page_(page), action_(std::move(action))
{
    setAccessibleName(qs(pageTitle(page)));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    setHoverSeconds(kNavPillHoverSeconds);
    setFocusPolicy(Qt::TabFocus);
}

QSize DuziNavPillView::sizeHint() const
{
    const double text = QFontMetricsF(pillFont(this)).horizontalAdvance(qs(pageTitle(page_)));
    return pixels(text + 26, 30);
}

void DuziNavPillView::setSelected(bool selected)
{
    if (selected_ == selected) return;
    selected_ = selected;
    update();
    QAccessible::State changed;
    changed.selected = true;
    kitAccessibleStateChanged(this, changed);
}

void DuziNavPillView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    if (action_) action_();
}

bool DuziNavPillView::keyActivate()
{
    if (!action_) return false;
    action_();
    return true;
}

bool DuziNavPillView::keyMove(int dx, int dy)
{
    (void)dy;
    if (dx == 0 || !parentWidget()) return false;
    // The pills of one bar are siblings in a row; the keyboard walks them in the order they show.
    std::vector<DuziNavPillView*> row;
    for (QObject* child : parentWidget()->children())
        if (auto* pill = dynamic_cast<DuziNavPillView*>(child); pill && pill->isVisible() && pill->isEnabled()) row.push_back(pill);
    std::stable_sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    const auto here = std::find(row.begin(), row.end(), this);
    if (here == row.end()) return false;
    const auto index = static_cast<long>(here - row.begin()) + (dx < 0 ? -1 : 1);
    if (index < 0 || index >= static_cast<long>(row.size())) return false;
    row[static_cast<std::size_t>(index)]->setFocus(Qt::TabFocusReason);
    return true;
}

void DuziNavPillView::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    const DuziNavPillLook look = navPillLookAt(selected_, hoverAmount(), env.dark);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const QRectF rect(QPointF(0, 0), contentSize());
    const QColor ink = env.dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    const QPainterPath capsule = roundedPath(rect, rect.height() / 2);
    if (look.capsuleInk > 0) {
        QColor fill = ink;
        fill.setAlphaF(look.capsuleInk);
        painter.fillPath(capsule, fill);
    }
    if (look.strokesRim) {
        QLinearGradient rim(rect.center().x(), rect.top(), rect.center().x(), rect.top() + rect.height() * 0.35);
        QColor top = ink;
        top.setAlphaF(0.3);
        QColor clear = ink;
        clear.setAlphaF(0);
        rim.setColorAt(0, top);
        rim.setColorAt(1, clear);
        painter.setPen(QPen(QBrush(rim), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(roundedPath(rect.adjusted(0.5, 0.5, -0.5, -0.5), rect.height() / 2 - 0.5));
    }
    QColor title(look.titleGrey, look.titleGrey, look.titleGrey);
    title.setAlphaF(look.titleOpacity);
    painter.setPen(title);
    painter.setFont(pillFont(this));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, qs(pageTitle(page_)));
}

} // namespace vorn
