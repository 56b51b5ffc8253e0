#include "kit/qt/VDFineTune.h"

#include "kit/qt/KitPressableFacts.h"
#include "kit/ContentScale.h"
#include "kit/HoverLooks.h"
#include "kit/KitColour.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitSymbols.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vorn {

namespace {

constexpr double kHeaderHeight = 54;

} // namespace

VDFineTune::VDFineTune(QString title, std::vector<std::string> holds, Builder content, DuziSearchJump* jump, QWidget* parent)
    : KitWidget(parent), title_(std::move(title)), group_(std::move(holds)), builder_(std::move(content)), jump_(jump)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(pixels(0, kHeaderHeight).height());
    setFocusPolicy(Qt::TabFocus);
    if (jump_)
        requests_ = jump_->requestID().subscribe([this](std::uint64_t) {
            if (isVisible() && group_.requestChanged(*jump_) != FineTuneGroup::Opening::none) openedOrClosed();
        });
}

void VDFineTune::showEvent(QShowEvent* event)
{
    KitWidget::showEvent(event);
    if (jump_ && group_.appeared(*jump_) != FineTuneGroup::Opening::none) openedOrClosed();
}

void VDFineTune::toggle()
{
    group_.toggle();
    openedOrClosed();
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

double VDFineTune::heightFor(double) const
{
    double height = kHeaderHeight;
    if (content_ && group_.open()) height += toContent(content_->sizeHint().height());
    return height;
}

void VDFineTune::openedOrClosed()
{
    if (group_.open() && !content_ && builder_) content_ = builder_(this);
    if (!group_.open() && content_) {
        delete content_; // closed rows are not kept, so their anchors leave with them
        content_ = nullptr;
    }
    if (content_) content_->show();
    setFixedHeight(static_cast<int>(std::ceil(toPixels(heightFor(contentSize().width())))));
    update();
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    kitAccessibleStateChanged(this, changed);
    kitAccessibleValueChanged(this, group_.open() ? QStringLiteral("Open") : QStringLiteral("Closed"));
    kitAccessibleItemsChanged(this);
}

void VDFineTune::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    if (content_) content_->setGeometry(0, pixels(0, kHeaderHeight).height(), width(), height() - pixels(0, kHeaderHeight).height());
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
    if (group_.open()) {
        painter.translate(chevron.center());
        painter.rotate(180);
        painter.translate(-chevron.center());
    }
    paintKitSymbol(painter, KitSymbol::chevronDown, chevron, ink, 1.6);
    painter.restore();
}

} // namespace vorn
