#include "kit/qt/DuziGlassMenu.h"

#include "kit/qt/KitPressableFacts.h"
#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

namespace vorn {

DuziGlassMenu::DuziGlassMenu(DuziPromptCenter& center, Items items, QWidget* label, QWidget* promptSpace, QWidget* parent)
    : KitWidget(parent), center_(center), items_(std::move(items)), label_(label), promptSpace_(promptSpace)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (label_) {
        label_->setParent(this);
        label_->installEventFilter(this);
        label_->setFocusPolicy(Qt::NoFocus);
        label_->show();
    }
    resize(sizeHint());
    setFocusPolicy(Qt::TabFocus);
}

bool DuziGlassMenu::keyActivate()
{
    open();
    return true;
}

KitAccessibleFacts DuziGlassMenu::accessibleFacts() const
{
    // The face says what the menu holds now (its current choice).
    QString face;
    if (label_) {
        if (QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(label_)) face = shown->text(QAccessible::Name);
        if (face.isEmpty()) face = label_->toolTip();
    }
    KitAccessibleFacts facts = kitPressableFacts(QAccessible::ButtonMenu, face, isEnabled());
    facts.leaf = true;
    facts.value = face; // read after the row's title when the row names the button
    return facts;
}

void DuziGlassMenu::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction() && isEnabled()) open();
}

QSize DuziGlassMenu::sizeHint() const
{
    return label_ ? label_->sizeHint() : QSize(0, 0);
}

void DuziGlassMenu::resizeEvent(QResizeEvent* event)
{
    KitWidget::resizeEvent(event);
    if (label_) label_->setGeometry(rect());
}

std::optional<Box> DuziGlassMenu::frame() const
{
    if (!promptSpace_ || !promptSpace_->isAncestorOf(this)) return std::nullopt;
    const QPoint origin = mapTo(promptSpace_, QPoint(0, 0));
    return Box{toContent(origin.x()), toContent(origin.y()), toContent(width()), toContent(height())};
}

void DuziGlassMenu::open()
{
    if (!items_) return;
    center_.showMenu(items_(), frame(), false);
}

bool DuziGlassMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == label_ && event->type() == QEvent::MouseButtonRelease && label_->isEnabled() && !forwarding_) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && label_->rect().contains(mouse->position().toPoint())) {
            // The label finishes its own press first (its pressed look ends), then the menu opens.
            QPointer<DuziGlassMenu> self(this);
            forwarding_ = true;
            QCoreApplication::sendEvent(label_, event);
            if (!self) return true;
            forwarding_ = false;
            open();
            return true;
        }
    }
    return KitWidget::eventFilter(watched, event);
}

} // namespace vorn
