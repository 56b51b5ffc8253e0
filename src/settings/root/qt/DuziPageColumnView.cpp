#include "settings/root/qt/DuziPageColumnView.h"

#include "kit/ContentScale.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/VornEdgeFade.h"
#include "kit/qt/VornScrollIndicatorView.h"
#include "settings/root/qt/DuziEntrance.h"
#include "settings/root/qt/DuziPageHeaderView.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <algorithm>
#include <QEvent>

#include <cmath>

namespace vorn {

namespace {

constexpr double kSide = 36;
constexpr double kTop = 28;
constexpr double kBottom = 36;
constexpr double kSpacing = 14;
constexpr double kTabGap = 16;
constexpr double kHeaderGap = 4;

} // namespace

DuziPageColumnView::DuziPageColumnView(Scheduler& scheduler, QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setStyleSheet("QScrollArea { background: transparent; }");
    viewport()->setAutoFillBackground(false);
    // The controls inside take the keyboard; the frame itself is no stop of its own (a screen reader
    // would read it as a nameless filler). Keys the controls leave still scroll it.
    setFocusPolicy(Qt::NoFocus);
    column_ = new KitWidget;
    column_->setAccessibleName("Page");
    setWidget(column_);
    column_->setAutoFillBackground(false);
    // The indicator hides the area's own scroll bars; wheel and keys still scroll through them.
    indicator_ = new VornScrollIndicatorView(this, scheduler);
    fade_ = new VornEdgeFade(this, kEdgeFade, kEdgeFade);
}

void DuziPageColumnView::setContent(QWidget* header, QWidget* tabBar, QWidget* body, std::function<double(double)> bodyHeight,
                                    std::optional<Animation> entrance)
{
    if (fading_) {
        fading_->hide();
        fading_->deleteLater();
    }
    for (QWidget* old : {header_, tabBar_, body_})
        if (old) {
            old->hide();
            old->deleteLater();
        }
    header_ = header;
    tabBar_ = tabBar;
    body_ = body;
    bodyHeight_ = std::move(bodyHeight);
    for (QWidget* fresh : {header_, tabBar_, body_})
        if (fresh) fresh->setParent(column_);
    if (body_) body_->installEventFilter(this);
    relayout();
    for (QWidget* fresh : {header_, tabBar_, body_})
        if (fresh) fresh->show();
    verticalScrollBar()->setValue(0);
    if (entrance) DuziEntrance::enter(column_, *entrance);
}

void DuziPageColumnView::crossFadeBody(const Animation& animation)
{
    if (!body_ || !body_->isVisible() || body_->width() <= 0 || body_->height() <= 0) return;
    // One picture at a time: a newer change starts from what the body shows now.
    if (fading_) {
        fading_->hide();
        fading_->deleteLater();
    }
    auto* picture = new QLabel(column_);
    picture->setAttribute(Qt::WA_TranslucentBackground);
    picture->setPixmap(body_->grab());
    picture->setGeometry(body_->geometry());
    picture->show();
    picture->raise();
    if (header_) header_->raise();
    if (tabBar_) tabBar_->raise();
    fading_ = picture;
    DuziEntrance::leave(picture, animation);
}

void DuziPageColumnView::relayout()
{
    const double width = toContent(viewport()->width());
    const double inner = std::max(10.0, width - 2 * kSide);
    double y = kTop;
    const auto place = [&](QWidget* widget, double x, double w, double h) {
        widget->setGeometry(static_cast<int>(std::round(toPixels(x))), static_cast<int>(std::round(toPixels(y))),
                            static_cast<int>(std::round(toPixels(w))), static_cast<int>(std::ceil(toPixels(h))));
        y += h;
    };
    if (header_) place(header_, kSide, inner, DuziPageHeaderView::kTitleHeight + DuziPageHeaderView::kTitleGap + DuziPageHeaderView::kSubtitleHeight);
    if (tabBar_) {
        y += kTabGap;
        const double barWidth = toContent(tabBar_->sizeHint().width());
        place(tabBar_, kSide + std::max(0.0, (inner - barWidth) / 2), barWidth, toContent(tabBar_->sizeHint().height()));
    }
    y += kHeaderGap;
    if (body_) {
        y += kSpacing;
        const double height = bodyHeight_ ? bodyHeight_(inner) : toContent(body_->sizeHint().height());
        place(body_, kSide, inner, height);
    }
    y += kBottom;
    column_->resize(viewport()->width(), static_cast<int>(std::ceil(toPixels(y))));
    if (header_) header_->raise(); // the header (and the tab bar's bubble) above the body
    if (tabBar_) tabBar_->raise();
}

bool DuziPageColumnView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == body_ && event->type() == QEvent::LayoutRequest) relayout();
    return QScrollArea::eventFilter(watched, event);
}

void DuziPageColumnView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

QWidget* DuziPageColumnView::widgetFor(const std::string& anchor) const
{
    const QString wanted = QString::fromStdString(anchor);
    for (QWidget* child : column_->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(column_)) continue;
        if (auto* row = dynamic_cast<DuziRow*>(child); row && row->anchorId() == anchor) return child;
        if (child->property("vornAnchors").toStringList().contains(wanted)) return child;
    }
    return nullptr;
}

bool DuziPageColumnView::scrollTo(const std::string& anchor, double seconds, bool centred)
{
    int target = 0;
    if (anchor != "vorn-page-top") {
        QWidget* widget = widgetFor(anchor);
        if (!widget) return false;
        const QPoint top = widget->mapTo(column_, QPoint(0, 0));
        target = centred ? top.y() + widget->height() / 2 - viewport()->height() / 2 : top.y();
    }
    QScrollBar* bar = verticalScrollBar();
    target = std::clamp(target, bar->minimum(), bar->maximum());
    if (seconds <= 0) {
        bar->setValue(target);
        return true;
    }
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(static_cast<int>(seconds * 1000));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return true;
}

} // namespace vorn
