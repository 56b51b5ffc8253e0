#include "kit/qt/VDFineTune.h"

#include "kit/qt/KitPressableFacts.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/WidgetOpacity.h"
#include "kit/ContentScale.h"
#include "kit/HoverLooks.h"
#include "kit/KitColour.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

constexpr double kHeaderHeight = 54;

Animation fineTuneSpring() { return Animation::spring(0.34, 0.86); }

} // namespace

VDFineTune::VDFineTune(QString title, std::vector<std::string> holds, Builder content, DuziSearchJump* jump, QWidget* parent)
    : KitWidget(parent), title_(std::move(title)), group_(std::move(holds)), builder_(std::move(content)), jump_(jump),
      animator_(new KitAnimator(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(pixels(0, kHeaderHeight).height());
    setFocusPolicy(Qt::TabFocus);
    if (jump_)
        requests_ = jump_->requestID().subscribe([this](std::uint64_t) {
            if (isVisible() && group_.requestChanged(*jump_) != FineTuneGroup::Opening::none) openedOrClosed(true);
        });
}

void VDFineTune::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    if (jump_ && group_.appeared(*jump_) != FineTuneGroup::Opening::none) openedOrClosed(false);
}

void VDFineTune::toggle()
{
    group_.toggle();
    openedOrClosed(true);
}

bool VDFineTune::keyActivate()
{
    toggle();
    return true;
}

std::optional<KitWidget::FocusRing> VDFineTune::focusRing() const
{
    return FocusRing{QRectF(0, 4, contentSize().width(), kHeaderHeight - 8), 8};
}

KitAccessibleFacts VDFineTune::accessibleFacts() const
{
    KitAccessibleFacts facts = kitPressableFacts(QAccessible::Button, title_, isEnabled());
    facts.value = group_.open() ? QStringLiteral("Open") : QStringLiteral("Closed");
    facts.expandable = true;
    facts.expanded = group_.open();
    return facts;
}

void VDFineTune::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction()) toggle();
}

double VDFineTune::openness() const { return openness_.value(animator_->now()); }

bool VDFineTune::moving() const { return openness_.isAnimating(animator_->now()); }

double VDFineTune::heightFor(double) const
{
    double height = kHeaderHeight;
    const double rows = content_ ? toContent(content_->sizeHint().height()) : closing_.isNull() ? 0.0 : toContent(closing_.height() / closing_.devicePixelRatio());
    return height + rows * std::max(0.0, openness());
}

void VDFineTune::openedOrClosed(bool animated)
{
    if (group_.open() && !content_ && builder_) {
        content_ = builder_(this);
        if (content_) content_->setGeometry(0, pixels(0, kHeaderHeight).height(), width(), content_->sizeHint().height());
    }
    if (!group_.open() && content_) {
        // Closed rows are not kept, so their anchors leave with them at once; their picture fades.
        if (animated) closing_ = content_->grab();
        delete content_;
        content_ = nullptr;
    }
    if (group_.open()) closing_ = QPixmap();
    const double target = group_.open() ? 1.0 : 0.0;
    if (animated)
        openness_.set(target, animator_->now(), Transaction::animated(fineTuneSpring()));
    else
        openness_.reset(target);
    if (content_) content_->show();
    follow();
    if (moving())
        animator_->run([this](double now) {
            follow();
            return openness_.isAnimating(now);
        });
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    kitAccessibleStateChanged(this, changed);
    kitAccessibleValueChanged(this, group_.open() ? QStringLiteral("Open") : QStringLiteral("Closed"));
    kitAccessibleItemsChanged(this);
}

void VDFineTune::follow()
{
    if (!closing_.isNull() && !moving()) closing_ = QPixmap();
    // The rows keep their own height while the group's grows or shrinks, so they are uncovered, not squeezed.
    if (content_) setWidgetOpacity(content_, std::clamp(openness(), 0.0, 1.0));
    setFixedHeight(static_cast<int>(std::ceil(toPixels(heightFor(contentSize().width())))));
    update();
}

void VDFineTune::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    if (content_) content_->setGeometry(0, pixels(0, kHeaderHeight).height(), width(), content_->sizeHint().height());
}

void VDFineTune::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || toContent(event->position().y()) > kHeaderHeight) return event->ignore();
    toggle();
}

void VDFineTune::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const double width = contentSize().width();
    painter.fillRect(QRectF(0, -0.25, width, 0.5), toQColor(hairlineColour(env.dark)));
    const QColor ink = toQColor(secondaryInk(env.dark));
    painter.setFont(kitFont(this, shownAs(13), 500));
    painter.setPen(ink);
    painter.drawText(QRectF(0, 0, width - 24, kHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter, title_);
    const QRectF chevron(width - 14, kHeaderHeight / 2 - 5.5, 11, 11);
    painter.save();
    painter.translate(chevron.center());
    painter.rotate(180 * openness());
    painter.translate(-chevron.center());
    paintKitSymbol(painter, KitSymbol::chevronDown, chevron, ink, 1.6);
    painter.restore();
    if (!closing_.isNull()) {
        QPainter picture(this);
        picture.setOpacity(std::clamp(openness(), 0.0, 1.0));
        picture.drawPixmap(0, pixels(0, kHeaderHeight).height(), closing_);
    }
}

} // namespace vorn
