#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitPressableFacts.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// One painted part: everything it says comes from its owner's source at the moment it is asked, so
// a part never holds stale text; a part past the owner's current count reads as gone.
class KitAccessibleItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    KitAccessibleItem(const KitAccessibleInterface* owner, int index) : owner_(owner), index_(index) {}

    bool isValid() const override { return owner_->isValid() && index_ < owner_->source().accessibleItemCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_->window(); }
    QAccessibleInterface* parent() const override { return const_cast<KitAccessibleInterface*>(owner_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) return {};
        const KitAccessibleFacts f = facts();
        switch (kind) {
        case QAccessible::Name: return f.name;
        case QAccessible::Description: return f.description;
        case QAccessible::Value: return f.value;
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QWidget* widget = owner_->control();
        const QRect local = facts().rect;
        return QRect(widget->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return isValid() ? facts().role : QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        if (!isValid()) {
            QAccessible::State gone;
            gone.invalid = true;
            return gone;
        }
        QAccessible::State s = kitAccessibleState(facts());
        if (!owner_->control()->isVisible()) s.invisible = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return isValid() ? facts().actions : QStringList(); }
    void doAction(const QString& action) override
    {
        if (!isValid() || !facts().actions.contains(action)) return;
        owner_->source().accessibleItemAction(index_, action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    KitAccessibleFacts facts() const { return owner_->source().accessibleItem(index_); }

    const KitAccessibleInterface* owner_;
    int index_;
};

QAccessibleInterface* kitAccessibleFactory(const QString&, QObject* object)
{
    // The kit's widgets carry no meta-object of their own: they are told by their C++ type.
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (auto* source = dynamic_cast<KitAccessibleSource*>(object)) return new KitAccessibleInterface(widget, source);
    return nullptr;
}

bool listening()
{
    return QAccessible::isActive();
}

} // namespace

KitAccessibleFacts kitPressableFacts(QAccessible::Role role, const QString& name, bool enabled)
{
    KitAccessibleFacts facts;
    facts.role = role;
    facts.name = name;
    facts.actions = {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()};
    facts.disabled = !enabled;
    return facts;
}

QAccessible::State kitAccessibleState(const KitAccessibleFacts& f)
{
    QAccessible::State s;
    s.checkable = f.checkable;
    s.checked = f.checkable && f.checked;
    s.selectable = f.selectable;
    s.selected = f.selected;
    s.expandable = f.expandable;
    s.expanded = f.expandable && f.expanded;
    s.collapsed = f.expandable && !f.expanded;
    s.disabled = f.disabled;
    s.focusable = !f.disabled && !f.actions.isEmpty();
    s.focused = f.focused;
    s.invisible = f.invisible;
    return s;
}

KitAccessibleInterface::KitAccessibleInterface(QWidget* widget, KitAccessibleSource* source, std::unique_ptr<KitAccessibleSource> owned)
    : QAccessibleWidget(widget), source_(source ? source : owned.get()), owned_(std::move(owned))
{
}

KitAccessibleInterface::~KitAccessibleInterface()
{
    for (QAccessible::Id id : items_)
        if (id) QAccessible::deleteAccessibleInterface(id);
}

QAccessible::Role KitAccessibleInterface::role() const
{
    return source_->accessibleFacts().role;
}

QString KitAccessibleInterface::text(QAccessible::Text kind) const
{
    const KitAccessibleFacts f = source_->accessibleFacts();
    switch (kind) {
    case QAccessible::Name:
        // What the owner named the control (a row's title for its switch) comes first.
        if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
        return f.name;
    case QAccessible::Description:
        if (!widget()->accessibleDescription().isEmpty()) return widget()->accessibleDescription();
        return f.description;
    case QAccessible::Value: return f.value;
    default: return QAccessibleWidget::text(kind);
    }
}

QAccessible::State KitAccessibleInterface::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const KitAccessibleFacts f = source_->accessibleFacts();
    const QAccessible::State own = kitAccessibleState(f);
    s.checkable = own.checkable;
    s.checked = own.checked;
    s.selectable = own.selectable;
    s.selected = own.selected;
    s.expandable = own.expandable;
    s.expanded = own.expanded;
    s.collapsed = own.collapsed;
    if (f.disabled) s.disabled = true;
    if (f.invisible) s.invisible = true;
    return s;
}

void* KitAccessibleInterface::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return source_->accessibleRange() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    return QAccessibleWidget::interface_cast(type);
}

QStringList KitAccessibleInterface::actionNames() const
{
    const KitAccessibleFacts f = source_->accessibleFacts();
    return f.disabled ? QStringList() : f.actions;
}

void KitAccessibleInterface::doAction(const QString& action)
{
    if (!actionNames().contains(action)) return;
    if (action == setFocusAction()) {
        widget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    source_->accessibleAction(action);
}

QStringList KitAccessibleInterface::keyBindingsForAction(const QString&) const
{
    return {};
}

int KitAccessibleInterface::childCount() const
{
    if (source_->accessibleFacts().leaf) return source_->accessibleItemCount();
    return source_->accessibleItemCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* KitAccessibleInterface::item(int index) const
{
    if (index < 0 || index >= source_->accessibleItemCount()) return nullptr;
    if (static_cast<std::size_t>(index) >= items_.size()) items_.resize(static_cast<std::size_t>(index) + 1, 0);
    QAccessible::Id& id = items_[static_cast<std::size_t>(index)];
    if (!id) id = QAccessible::registerAccessibleInterface(new KitAccessibleItem(this, index));
    return QAccessible::accessibleInterface(id);
}

QAccessibleInterface* KitAccessibleInterface::child(int index) const
{
    const int parts = source_->accessibleItemCount();
    if (index < parts) return item(index);
    if (index >= childCount()) return nullptr;
    return QAccessibleWidget::child(index - parts);
}

int KitAccessibleInterface::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child) return -1;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] && QAccessible::accessibleInterface(items_[i]) == child)
            return static_cast<int>(i) < source_->accessibleItemCount() ? static_cast<int>(i) : -1;
    if (source_->accessibleFacts().leaf) return -1;
    const int widgetIndex = QAccessibleWidget::indexOfChild(child);
    return widgetIndex < 0 ? -1 : widgetIndex + source_->accessibleItemCount();
}

QAccessibleInterface* KitAccessibleInterface::childAt(int x, int y) const
{
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* c = child(i);
        if (c && c->rect().contains(x, y)) return c;
    }
    return nullptr;
}

QVariant KitAccessibleInterface::currentValue() const
{
    const auto range = source_->accessibleRange();
    return range ? QVariant(range->current) : QVariant();
}

void KitAccessibleInterface::setCurrentValue(const QVariant& value)
{
    const auto range = source_->accessibleRange();
    bool ok = false;
    const double wanted = value.toDouble(&ok);
    if (!range || !ok || !std::isfinite(wanted)) return;
    source_->setAccessibleCurrent(std::clamp(wanted, range->lower, range->upper));
}

QVariant KitAccessibleInterface::maximumValue() const
{
    const auto range = source_->accessibleRange();
    return range ? QVariant(range->upper) : QVariant();
}

QVariant KitAccessibleInterface::minimumValue() const
{
    const auto range = source_->accessibleRange();
    return range ? QVariant(range->lower) : QVariant();
}

QVariant KitAccessibleInterface::minimumStepSize() const
{
    const auto range = source_->accessibleRange();
    return range ? QVariant(range->step) : QVariant();
}

void installKitAccessibility()
{
    static const bool installed = (QAccessible::installFactory(kitAccessibleFactory), true);
    (void)installed;
}

void kitAccessibleStateChanged(QWidget* widget, QAccessible::State changed)
{
    if (!listening()) return;
    QAccessibleStateChangeEvent event(widget, changed);
    QAccessible::updateAccessibility(&event);
}

void kitAccessibleValueChanged(QWidget* widget, const QVariant& value)
{
    if (!listening()) return;
    QAccessibleValueChangeEvent event(widget, value);
    QAccessible::updateAccessibility(&event);
}

void kitAccessibleNameChanged(QWidget* widget)
{
    if (!listening()) return;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

namespace {

// The interface of a widget's painted part, or null (nobody listens, or no such part).
QAccessibleInterface* listenedPart(QWidget* widget, int index)
{
    if (!listening()) return nullptr;
    auto* owner = dynamic_cast<KitAccessibleInterface*>(QAccessible::queryAccessibleInterface(widget));
    return owner ? owner->item(index) : nullptr;
}

} // namespace

void kitAccessibleItemFocused(QWidget* widget, int index)
{
    QAccessibleInterface* part = listenedPart(widget, index);
    if (!part) return;
    QAccessibleEvent event(part, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void kitAccessibleItemStateChanged(QWidget* widget, int index, QAccessible::State changed)
{
    QAccessibleInterface* part = listenedPart(widget, index);
    if (!part) return;
    QAccessibleStateChangeEvent event(part, changed);
    QAccessible::updateAccessibility(&event);
}

void kitAccessibleItemsChanged(QWidget* widget)
{
    if (!listening()) return;
    QAccessibleEvent event(widget, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

KitAccessibleFacts adjustableFacts(QAccessible::Role role, QString value, bool disabled)
{
    KitAccessibleFacts facts;
    facts.role = role;
    facts.value = std::move(value);
    facts.actions = {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction(),
                     QAccessibleActionInterface::setFocusAction()};
    facts.disabled = disabled;
    return facts;
}

int adjustmentOf(const QString& action)
{
    if (action == QAccessibleActionInterface::increaseAction()) return +1;
    if (action == QAccessibleActionInterface::decreaseAction()) return -1;
    return 0;
}

} // namespace vorn
